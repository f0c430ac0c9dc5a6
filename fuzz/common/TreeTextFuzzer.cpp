// The station tree text as found on disk: any bytes. Reading must give
// well-formed nodes, a level error or a NUL error, and what it gives must survive a write
// and a second read unchanged.

#include "common/NodeKind.h"
#include "common/TreeText.h"
#include "fuzz/common/FuzzSupport.h"
#include "platform/text/AsciiText.h"

#include <algorithm>
#include <optional>

namespace {

using AsciiText::isSpaceOrTab;

// What any node from readTreeText looks like, and how nodes follow each other.
void checkNodes(const TreeItems& items)
{
    int previous = -1;
    for (const TreeItem& item : items) {
        FUZZ_REQUIRE(item.level >= 0);
        FUZZ_REQUIRE(item.level <= previous + 1);
        FUZZ_REQUIRE(item.text.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
        FUZZ_REQUIRE(item.text.empty() || !isSpaceOrTab(item.text.front()));
        previous = item.level;
    }
}

// Text exactly as writeTreeText makes it: CR LF after every line, TABs only
// before the text, no blank right after them, no TAB on the first line, no NUL.
bool isWrittenForm(std::string_view text)
{
    bool firstLine = true;
    while (!text.empty()) {
        const auto end = text.find("\r\n");
        if (end == std::string_view::npos)
            return false;
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 2);
        if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
            return false;
        const auto tabs = line.find_first_not_of('\t');
        const std::size_t indent = tabs == std::string_view::npos ? line.size() : tabs;
        if (firstLine && indent > 0)
            return false;
        if (indent < line.size() && line[indent] == ' ')
            return false;
        firstLine = false;
    }
    return true;
}

// The kind prefix of a node's text reads back as it was written.
void checkNodeKinds(const TreeItems& items)
{
    for (const TreeItem& item : items) {
        const DecodedNode node = decodeNodeKind(item.text);
        const DecodedNode again = decodeNodeKind(encodeNodeKind(node.kind, node.text));
        FUZZ_REQUIRE(again.kind == node.kind);
        FUZZ_REQUIRE(again.text == node.text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = inputBytes(data, size);
    TreeItems items;
    std::optional<int> errorLevel;
    try {
        readTreeText(text, items);
    } catch (const TreeLevelError& error) {
        errorLevel = error.level();
        // The first line never fails, and the failing one jumps more than a level.
        FUZZ_REQUIRE(!items.empty());
        FUZZ_REQUIRE(error.level() > items.back().level + 1);
        FUZZ_REQUIRE(error.itemText().empty() || !isSpaceOrTab(error.itemText().front()));
    } catch (const TreeNulError& error) {
        errorLevel = -1;
        FUZZ_REQUIRE(error.line() >= 1);
        FUZZ_REQUIRE(items.size() <= static_cast<std::size_t>(error.line()));
    }
    checkNodes(items);
    checkNodeKinds(items);

    // Written and read again, the nodes (also those before a level error) come
    // back unchanged, and writing them again gives the same bytes.
    const std::string written = writeTreeText(items);
    FUZZ_REQUIRE(isWrittenForm(written));
    TreeItems again;
    readTreeText(written, again);
    FUZZ_REQUIRE(again == items);
    FUZZ_REQUIRE(writeTreeText(again) == written);

    // Text already in written form reads and writes back byte for byte.
    if (!errorLevel && isWrittenForm(text))
        FUZZ_REQUIRE(written == text);

    // Appending keeps the nodes already read in front.
    TreeItems appended = items;
    readTreeText(written, appended);
    FUZZ_REQUIRE(appended.size() == 2 * items.size());
    FUZZ_REQUIRE(std::equal(items.begin(), items.end(), appended.begin() + static_cast<std::ptrdiff_t>(items.size())));
    return 0;
}
