// Builds the default catalogue of the application folder from the readable
// station text in the source tree: the record file and the tree file.
// Existing files are left alone, so a rebuild never undoes the user's edits.
//
//   MakeCatalogue <stations.txt (UTF-8)> <application folder>

#include "FileErrors.h"
#include "Gb18030Codec.h"
#include "NodeKind.h"
#include "RadioInfoU.h"
#include "StationText.h"
#include "TreeText.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

const std::string TopNodeName = Gb18030Codec::FromUnicode(QStringLiteral("全球电台"));

void Build(const std::filesystem::path& source, const std::filesystem::path& appDir)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        throw EFOpenError(source);
    std::stringstream utf8;
    utf8 << in.rdbuf();
    const std::string text = Gb18030Codec::FromUnicode(QString::fromStdString(utf8.str()));

    TRadioInfoStream records(appDir / "dtlb.dat", TRadioInfoStream::Mode::Create);
    std::string treeText;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (TrimBlanks(line).empty())
            continue;
        const int level = CountLeadingTabs(line);
        const std::string_view body = std::string_view(line).substr(static_cast<std::size_t>(level));
        int kind = nkGroup;
        std::string name;
        if (body.find(',') == std::string_view::npos) {
            name = std::string(TrimTrailingBlanks(body));
            kind = (level == 0 && body == TopNodeName) ? nkTop : nkGroup;
        } else {
            const TRadioInfo rec = ParseStationLine(body);
            TRadioInfo found;
            if (records.FindByName(rec.Name, found))
                records.WriteRecord(rec);
            else
                records.AppendRecord(rec);
            name = rec.Name;
            kind = nkStation;
        }
        treeText += std::string(static_cast<std::size_t>(level), '\t') + EncodeNodeKind(kind, name) + "\r\n";
    }
    TreeItems tree;
    ReadTreeText(treeText, tree); // checks the indentation
    SaveTreeFile(appDir / "dttree.dat", tree);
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
        Build(argv[1], appDir);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        std::filesystem::remove(appDir / "dtlb.dat");
        std::filesystem::remove(appDir / "dttree.dat");
        return 1;
    }
    return 0;
}
