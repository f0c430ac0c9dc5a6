/*
 * Copies the lines out, blank ones in the middle included, so the result doesn't depend on the
 * caller's buffer.
 */
#include "platform/text/TextLines.h"

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        std::size_t next = end + 1;
        // Otherwise "a\r\nb" would give an empty line between the two.
        if (text[end] == '\r' && next < text.size() && text[next] == '\n')
            ++next;
        text.remove_prefix(next);
    }
    return lines;
}
