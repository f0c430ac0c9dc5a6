// Builds the default catalogue of the application folder from the readable
// station text in the source tree: the record file and the tree file.
// Existing files are left alone, so a rebuild never undoes the user's edits.
//
//   MakeCatalogue <stations.txt (UTF-8)> <application folder>

#include "common/stationdata/StationConversion.h"
#include "platform/FileErrors.h"
#include "platform/Gb18030Codec.h"
#include "platform/text/TextLines.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The updater converts downloaded station text the same way, into whatever
// catalogue the user has; here there is none yet.
void build(const std::filesystem::path& source, const std::filesystem::path& appDir)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        throw FileOpenError(source);
    std::stringstream utf8;
    utf8 << in.rdbuf();
    const std::string text = Gb18030Codec::fromUnicode(QString::fromStdString(utf8.str()));
    convertStationText(appDir, splitLines(text));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::cerr << "usage: MakeCatalogue <stations.txt> <application folder>\n";
        return 2;
    }
    const std::filesystem::path appDir = argv[2];
    if (std::filesystem::exists(appDir / "dtlb.dat") || std::filesystem::exists(appDir / "dttree.dat"))
        return 0;
    try {
        build(argv[1], appDir);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        std::filesystem::remove(appDir / "dtlb.dat");
        std::filesystem::remove(appDir / "dttree.dat");
        return 1;
    }
    return 0;
}
