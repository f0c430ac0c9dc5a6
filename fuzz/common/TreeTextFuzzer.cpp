// The station tree text as found on disk: any bytes. Reading must give
// well-formed nodes, a level error or a NUL error, and what it gives must survive a write
// and a second read unchanged.

#include "FuzzSupport.h"
#include "NodeKind.h"
#include "TreeText.h"

#include <algorithm>
#include <optional>

namespace {

bool IsBlank(char c)
{
    return c == '\t' || c == ' ';
}

// What any node from ReadTreeText looks like, and how nodes follow each other.
void CheckNodes(const TreeItems& items)
{
    int previous = -1;
    for (const TreeItem& item : items) {
        FUZZ_REQUIRE(item.Level >= 0);
        FUZZ_REQUIRE(item.Level <= previous + 1);
        FUZZ_REQUIRE(item.Text.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
        FUZZ_REQUIRE(item.Text.empty() || !IsBlank(item.Text.front()));
        previous = item.Level;
    }
}

// Text exactly as WriteTreeText makes it: CR LF after every line, TABs only
// before the text, no blank right after them, no TAB on the first line, no NUL.
bool IsWrittenForm(std::string_view text)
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
void CheckNodeKinds(const TreeItems& items)
{
    for (const TreeItem& item : items) {
        const DecodedNode node = DecodeNodeKind(item.Text);
        const DecodedNode again = DecodeNodeKind(EncodeNodeKind(node.Kind, node.Text));
        FUZZ_REQUIRE(again.Kind == node.Kind);
        FUZZ_REQUIRE(again.Text == node.Text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = InputBytes(data, size);
    TreeItems items;
    std::optional<int> errorLevel;
    try {
        ReadTreeText(text, items);
    } catch (const ETreeLevelError& error) {
        errorLevel = error.Level();
        // The first line never fails, and the failing one jumps more than a level.
        FUZZ_REQUIRE(!items.empty());
        FUZZ_REQUIRE(error.Level() > items.back().Level + 1);
        FUZZ_REQUIRE(error.ItemText().empty() || !IsBlank(error.ItemText().front()));
    } catch (const ETreeNulError& error) {
        errorLevel = -1;
        FUZZ_REQUIRE(error.Line() >= 1);
        FUZZ_REQUIRE(items.size() <= static_cast<std::size_t>(error.Line()));
    }
    CheckNodes(items);
    CheckNodeKinds(items);

    // Written and read again, the nodes (also those before a level error) come
    // back unchanged, and writing them again gives the same bytes.
    const std::string written = WriteTreeText(items);
    FUZZ_REQUIRE(IsWrittenForm(written));
    TreeItems again;
    ReadTreeText(written, again);
    FUZZ_REQUIRE(again == items);
    FUZZ_REQUIRE(WriteTreeText(again) == written);

    // Text already in written form reads and writes back byte for byte.
    if (!errorLevel && IsWrittenForm(text))
        FUZZ_REQUIRE(written == text);

    // Appending keeps the nodes already read in front.
    TreeItems appended = items;
    ReadTreeText(written, appended);
    FUZZ_REQUIRE(appended.size() == 2 * items.size());
    FUZZ_REQUIRE(std::equal(items.begin(), items.end(), appended.begin() + static_cast<std::ptrdiff_t>(items.size())));
    return 0;
}
