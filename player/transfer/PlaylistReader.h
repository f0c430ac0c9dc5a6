#pragma once
// Reading a playlist file the user picks: extended or plain M3U (M3U8 too)
// and PLS. Only the structure is read here; texts stay the file's bytes
// (their encoding is the caller's business). Plain C++, no Qt.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// One entry in file order: the title the list gives it (empty when none)
// and its address, both trimmed.
struct PlaylistEntry {
    std::string title;
    std::string address;

    friend bool operator==(const PlaylistEntry& a, const PlaylistEntry& b)
    {
        return a.title == b.title && a.address == b.address;
    }
};

class PlaylistError : public std::runtime_error {
public:
    enum class Reason {
        NotAPlaylist, // neither M3U nor PLS, or binary (a NUL byte)
        NoEntries,    // a playlist without a single address
        TooLarge,     // larger than a list of stations is (not read)
    };
    explicit PlaylistError(Reason reason);
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

// The entries of a playlist. A UTF-8 or GB18030 byte-order mark is skipped;
// lines end in LF, CR LF or CR; blank lines and comments are skipped.
// - M3U with "#EXTM3U": each line that is not a comment is an address; the
//   "#EXTINF:" line before it gives the title (after the first comma outside
//   quotes). Without "#EXTM3U" every such line must look like an address
//   ("scheme://..."), or the text is no playlist.
// - PLS: "[playlist]" with FileN and TitleN (keys in any letter case),
//   entries ordered by N; an entry with an empty FileN is skipped.
// Throws PlaylistError.
std::vector<PlaylistEntry> readPlaylist(std::string_view bytes);

// Whether text starts with a URL scheme and "://" after it.
bool looksLikeAddress(std::string_view text);
