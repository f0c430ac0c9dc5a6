/*
 * Recognises the playlist format and returns its entries as strings of their own. readPlaylist
 * rejects binary data, splits the text into lines, and picks one of three readings: extended M3U
 * by its first line, PLS by its section line, or else a plain list. The plain list has no mark of
 * its own, so looksLikeAddress has to vouch for each of its entries.
 */
#include "player/transfer/PlaylistReader.h"

#include "platform/text/AsciiText.h"
#include "platform/text/PlaylistLines.h"

namespace {

// Compares ranges instead of asking the locale, so bytes of non-ASCII characters are never
// letters.
bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Copies the texts, so the result does not depend on the caller's buffer.
std::vector<PlaylistEntry> copied(const std::vector<PlaylistLines::Entry>& entries)
{
    std::vector<PlaylistEntry> out;
    out.reserve(entries.size());
    for (const PlaylistLines::Entry& entry : entries)
        out.push_back({std::string(entry.title), std::string(entry.address)});
    return out;
}

} // namespace

PlaylistError::PlaylistError(Reason reason)
    : std::runtime_error(reason == Reason::NotAPlaylist ? "not a playlist"
                         : reason == Reason::NoEntries ? "no entries"
                                                       : "too large"),
      m_reason(reason)
{
}

bool looksLikeAddress(std::string_view text)
{
    if (text.empty() || !isAsciiLetter(text.front()))
        return false;
    std::size_t i = 1;
    while (i < text.size()
           && (isAsciiLetter(text[i]) || (text[i] >= '0' && text[i] <= '9') || text[i] == '+' || text[i] == '-'
               || text[i] == '.'))
        ++i;
    return text.substr(i, 3) == "://" && text.size() > i + 3;
}

std::vector<PlaylistEntry> readPlaylist(std::string_view bytes)
{
    // UTF-16 text ends here too, since its ASCII characters contain zero bytes.
    if (bytes.find('\0') != std::string_view::npos)
        throw PlaylistError(PlaylistError::Reason::NotAPlaylist);
    const std::vector<std::string_view> lines = PlaylistLines::split(bytes);
    if (lines.empty())
        throw PlaylistError(PlaylistError::Reason::NotAPlaylist);

    // The first line decides: after "#EXTM3U" a "[playlist]" line further down is not looked for.
    const bool extended = AsciiText::startsWithIgnoringCase(lines.front(), "#EXTM3U");
    // Stray lines before "[playlist]" do not hide a PLS file.
    const std::optional<std::size_t> section = extended ? std::nullopt : PlaylistLines::findSection(lines, "[playlist]");
    const std::vector<PlaylistLines::Entry> entries
        = section ? PlaylistLines::numberedEntries(lines, *section + 1) : PlaylistLines::m3uEntries(lines);
    // A plain list has nothing but addresses: anything else is no playlist.
    if (!section && !extended)
        for (const PlaylistLines::Entry& entry : entries)
            if (!looksLikeAddress(entry.address))
                throw PlaylistError(PlaylistError::Reason::NotAPlaylist);
    // Comes after the address check, so a plain list of ordinary prose is reported as no playlist,
    // and one with only comments as having no entries.
    if (entries.empty())
        throw PlaylistError(PlaylistError::Reason::NoEntries);
    return copied(entries);
}
