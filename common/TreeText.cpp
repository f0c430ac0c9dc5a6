#include "common/TreeText.h"

#include "platform/AtomicReplace.h"
#include "platform/ExclusiveFile.h"
#include "platform/FileErrors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// About how many nodes readTreeText will find in text: the lines that end in
// LF or CR LF, as written, and a last line without an end. Lines ended by a
// lone CR are not counted; for them the item list just grows as it goes.
std::size_t estimateLineCount(std::string_view text)
{
    if (text.empty())
        return 0;
    const char* const end = text.data() + text.size();
    std::size_t lines = 1;
    for (const char* p = text.data(); (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))); ++p)
        ++lines;
    return lines;
}

// The 1-based number of the line that holds offset, counting the lines that
// readTreeText sees (ended by CR LF, a lone CR or a lone LF).
int lineNumberAt(std::string_view text, std::size_t offset)
{
    int line = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    }
    return line;
}

} // namespace

TreeLevelError::TreeLevelError(int level, std::string itemText)
    : TreeTextError(message(level, itemText)), m_level(level), m_itemText(std::move(itemText))
{
}

std::string TreeLevelError::message(int level, std::string_view displayText)
{
    return "Invalid level (" + std::to_string(level) + ") for item \"" + std::string(displayText) + "\"";
}

TreeNulError::TreeNulError(int line)
    : TreeTextError("第 " + std::to_string(line) + " 行含有空字符，其后的电台列表未能读出"), m_line(line)
{
}

void readTreeText(std::string_view text, TreeItems& items)
{
    // A NUL byte ends the text. Padding after it (NULs, blanks, line ends)
    // is harmless; anything else is a cut-short tree that must not be taken
    // for the whole one.
    std::optional<int> nulLine;
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        if (text.find_first_not_of(std::string_view("\0 \t\r\n", 5), nul) != std::string_view::npos)
            nulLine = lineNumberAt(text, nul);
        text = text.substr(0, nul);
    }

    // Growing items node by node moves a large tree a dozen times over, each
    // time into fresh memory; sizing it once makes loading several times faster.
    const std::size_t needed = items.size() + estimateLineCount(text);
    if (needed > items.capacity())
        items.reserve(std::max(needed, 2 * items.capacity()));

    int previousLevel = -1;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        std::string_view line = text.substr(pos, end - pos);
        // A line ends at CR LF, a lone CR or a lone LF.
        pos = end;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;

        int level = 0;
        while (static_cast<std::size_t>(level) < line.size() && (line[level] == '\t' || line[level] == ' '))
            ++level;
        std::string nodeText(line.substr(static_cast<std::size_t>(level)));
        if (previousLevel < 0)
            level = 0; // the first line is a top-level node whatever its indentation
        else if (level > previousLevel + 1)
            throw TreeLevelError(level, std::move(nodeText));
        items.push_back({level, std::move(nodeText)});
        previousLevel = level;
    }
    if (nulLine)
        throw TreeNulError(*nulLine);
}

std::string writeTreeText(const TreeItems& items)
{
    std::size_t size = 0;
    for (const auto& item : items) {
        // A negative level has no TABs to write: refused with the same
        // std::length_error that appending that many TABs always gave.
        if (item.level < 0)
            throw std::length_error("WriteTreeText: negative level");
        size += static_cast<std::size_t>(item.level) + item.text.size() + 2;
    }
    // Filled through a pointer: three appends per node, each checking the
    // capacity, took twice as long for a large tree.
    std::string text(size, '\0');
    char* out = text.data();
    for (const auto& item : items) {
        out = std::fill_n(out, item.level, '\t');
        out = std::copy(item.text.begin(), item.text.end(), out);
        *out++ = '\r';
        *out++ = '\n';
    }
    return text;
}

void loadTreeFile(const std::filesystem::path& path, TreeItems& items)
{
    std::string content;
    {
        ExclusiveFile file(path, ExclusiveFile::Mode::ReadOnly);
        content = file.readAll();
    }
    readTreeText(content, items);
}

void saveTreeFile(const std::filesystem::path& path, const TreeItems& items)
{
    // Hold the old file without sharing while it is replaced; the hold makes
    // an empty file where there was none, which a failure must not leave.
    std::error_code ignored;
    const bool existed = std::filesystem::exists(path, ignored);
    ExclusiveFile held(path, ExclusiveFile::Mode::Keep);
    if (!replaceFileAtomically(path, writeTreeText(items))) {
        const int cause = errno;
        if (!existed)
            std::filesystem::remove(path, ignored);
        throw FileCreateError(path, cause);
    }
}
