// Station text (from a server or a file the user picks) converted into a
// folder that already holds a catalogue. The first line of the input, up to
// a NUL byte, is the existing tree file; the rest is the station text.
//
// Whatever the input: no crash, and when the conversion succeeds, the tree
// file it wrote reads back without a level error and keeps every node the
// folder had.

#include "common/stationdata/StationConversion.h"
#include "common/TreeText.h"
#include "fuzz/common/FuzzSupport.h"
#include "platform/text/TextLines.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace {

const std::filesystem::path& folder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = scratchFilePath().parent_path() / "app";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

void write(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::multiset<std::string> texts(const TreeItems& items)
{
    std::multiset<std::string> texts;
    for (const TreeItem& item : items)
        texts.insert(item.text);
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = inputBytes(data, size);
    const auto split = input.find('\0');
    const std::string_view existing = split == std::string_view::npos ? std::string_view() : input.substr(0, split);
    const std::string_view text = split == std::string_view::npos ? input : input.substr(split + 1);

    std::filesystem::remove(folder() / "dtlb.dat");
    std::filesystem::remove(folder() / "dttree.dat");
    TreeItems before;
    bool hadTree = false;
    if (split != std::string_view::npos) {
        write(folder() / "dttree.dat", existing);
        try {
            readTreeText(existing, before);
            hadTree = true;
        } catch (const TreeTextError&) {
        }
    }

    try {
        convertStationText(folder(), splitLines(text));
    } catch (const std::exception&) {
        return 0; // reported to the user; the files stay as the contract says
    }
    TreeItems after;
    loadTreeFile(folder() / "dttree.dat", after); // must not throw a level error
    if (hadTree) {
        const auto kept = texts(after);
        for (const std::string& node : texts(before))
            FUZZ_REQUIRE(kept.count(node) >= 1);
    }
    return 0;
}
