/*
 * Builds the playlist in memory, a header and then two lines per entry.
 */
#include "player/transfer/PlaylistWriter.h"

namespace {

void appendLine(std::string& out, std::string_view text)
{
    // Replaces byte by byte, so a CR LF pair becomes two spaces.
    for (const char c : text)
        out += (c == '\r' || c == '\n') ? ' ' : c;
    out += '\n';
}

} // namespace

std::string writeM3u(const std::vector<PlaylistEntry>& entries)
{
    std::string text = "#EXTM3U\n";
    for (const PlaylistEntry& entry : entries) {
        text += "#EXTINF:-1,";
        appendLine(text, entry.title);
        appendLine(text, entry.address);
    }
    return text;
}
