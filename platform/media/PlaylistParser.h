#pragma once
// Playlists and metafiles that GStreamer does not resolve itself: .pls,
// plain .m3u, XSPF, .asx (and its .wax/.wvx kin), .ram, and ASF [Reference]
// files, as they come from stations: in UTF-8, GB18030 or UTF-16, with stray
// lines, comments and addresses without a scheme.

#include <QByteArray>
#include <QList>
#include <QUrl>

class PlaylistParser {
public:
    enum class Kind {
        NotAPlaylist, // the body is media (or unreadable): play the address itself
        Hls,          // an HTTP Live Streaming playlist: GStreamer plays the address
        Entries,      // a list of addresses to try in order (may be empty)
        WebPage       // an HTML page (an error or login page, say): no stream there
    };

    struct Result {
        Kind kind = Kind::NotAPlaylist;
        QList<QUrl> entries;
        // The title the list gives each entry, beside it; empty for none.
        QList<QString> titles;
    };

    static constexpr int MaxEntries = 50;

    // True for an address whose name says it is a playlist or metafile, so
    // the engine fetches and reads it before playing.
    static bool isMetafileUrl(const QUrl& url);

    // Reads a fetched body; relative entries are resolved against base, the
    // address the body finally came from.
    static Result parse(const QByteArray& body, const QUrl& base);
};
