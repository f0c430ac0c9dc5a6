/*
 * Feeds playlist bodies to the parser and compares the kind, the entry addresses and the titles it
 * reports. Bodies written in the tables and sample files read from a directory go through the same
 * parse call, which gets the bytes and a base address for relative entries. No file name is
 * passed, so the format has to show in the content; recognising a list by its address is a
 * separate function with its own table. Other cases hold the parser to its limit of fifty entries
 * and to a definite result on damaged input.
 */
#include "platform/media/PlaylistParser.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Plain strings can be compared with the literals in the tables and are readable when a check
// fails. toString gives the display form of an address, so expected entries have to be written in
// that form.
std::vector<std::string> strings(const QList<QUrl>& urls)
{
    std::vector<std::string> out;
    for (const QUrl& url : urls)
        out.push_back(url.toString().toStdString());
    return out;
}

} // namespace

TEST(PlaylistParser, ReadsEveryKindOfList)
{
    using Kind = PlaylistParser::Kind;
    const QUrl base(QStringLiteral("http://h.cn/dir/list"));
    const struct {
        const char* why;
        // Bodies with zero bytes are built with an explicit length, because a plain literal would
        // end at the first zero: the ten bytes of the ID3 row would shrink to four.
        QByteArray body;
        Kind kind;
        // Order counts. The first PLS body names File2 before File1, yet the entry numbered 1 is
        // expected first.
        std::vector<std::string> entries;
    } cases[] = {
        {"pls, in the order of the numbers",
         "[playlist]\nNumberOfEntries=2\nFile2=http://b.cn/2\nTitle1=One\nFile1=http://a.cn/1\nVersion=2\n",
         Kind::Entries, {"http://a.cn/1", "http://b.cn/2"}},
        {"pls up to the next section", "[playlist]\nFile1=http://a.cn/1\n[other]\nFile2=http://b.cn/2\n",
         Kind::Entries, {"http://a.cn/1"}},
        {"pls with other letter case and CRLF", "[Playlist]\r\nfile1 = http://a.cn/1 \r\n", Kind::Entries,
         {"http://a.cn/1"}},
        {"plain m3u with comments and a relative entry",
         "#EXTM3U\n#EXTINF:-1,Radio\nhttp://a.cn/s.mp3\n\nrelative.mp3\n", Kind::Entries,
         {"http://a.cn/s.mp3", "http://h.cn/dir/relative.mp3"}},
        {"m3u with a byte order mark", "\xEF\xBB\xBFhttp://a.cn/s.mp3\n", Kind::Entries, {"http://a.cn/s.mp3"}},
        {"HLS is left to GStreamer", "#EXTM3U\n#EXT-X-TARGETDURATION:10\nseg1.ts\n", Kind::Hls, {}},
        {"asx, malformed as it comes, entities decoded",
         "<ASX version=\"3.0\"><Entry><Ref href=\"mms://a.cn/x\"/><REF HREF='http://b.cn/y?a=1&amp;b=2'/>"
         "</Entry><entryref href=http://c.cn/z.asx></ASX>",
         Kind::Entries, {"mms://a.cn/x", "http://b.cn/y?a=1&b=2", "http://c.cn/z.asx"}},
        {"ASF reference file", "[Reference]\r\nRef1=http://a.cn/x?MSWMExt=.asf\r\nRef2=http://b.cn/y\r\n",
         Kind::Entries, {"http://a.cn/x?MSWMExt=.asf", "http://b.cn/y"}},
        {"ram up to --stop--", "rtsp://a.cn/x.rm\npnm://b.cn/y.rm\n--stop--\nhttp://c.cn/z\n", Kind::Entries,
         {"rtsp://a.cn/x.rm", "pnm://b.cn/y.rm"}},
        {"an empty body is an empty list", "", Kind::Entries, {}},
        {"MP3 frames are media", QByteArray("\xFF\xFB\x90\x64\x00\x00\x00\x00", 8), Kind::NotAPlaylist, {}},
        {"ID3-tagged media", QByteArray("ID3\x03\x00\x00\x00\x00\x0F\x76", 10), Kind::NotAPlaylist, {}},
        {"an HTML page is not a list", "<html><body>moved</body></html>", Kind::WebPage, {}},
        {"other XML is left to GStreamer", "<?xml version=\"1.0\"?><rss><channel/></rss>", Kind::NotAPlaylist, {}},
        {"MPEG frames that start like a UTF-16 mark", QByteArray("\xFF\xFE\x90\x64\x00\x13\x8A\xF1\x07\xC2", 10),
         Kind::NotAPlaylist, {}},
    };
    for (const auto& c : cases) {
        const PlaylistParser::Result result = PlaylistParser::parse(c.body, base);
        // Several kinds come with an empty entry list, as does an empty body of kind Entries, so
        // the entries alone could not tell these rows apart.
        EXPECT_EQ(c.kind, result.kind) << c.why;
        EXPECT_EQ(c.entries, strings(result.entries)) << c.why;
    }
}

TEST(PlaylistParser, KeepsAtMostFiftyEntries)
{
    QByteArray body;
    // The addresses all differ, so dropping duplicates could not explain a shorter list: 80 lines
    // go in and 50 entries come out.
    for (int i = 0; i < 80; ++i)
        body += "http://a.cn/" + QByteArray::number(i) + "\n";
    EXPECT_EQ(50, PlaylistParser::parse(body, QUrl()).entries.size());
}

TEST(PlaylistParser, KnowsMetafilesByName)
{
    const struct {
        const char* url;
        // The ending of the path decides, in either letter case. A query after it does no harm, as
        // in a.pls?x=1, but an ending inside the query, as in ?f=a.pls, does not count. The ending
        // must match whole, since m3u8 is refused where m3u is accepted.
        bool metafile;
    } cases[] = {
        {"http://h.cn/a.pls", true},   {"http://h.cn/A.PLS", true},       {"http://h.cn/a.m3u", true},
        {"http://h.cn/a.asx", true},   {"http://h.cn/a.wax", true},       {"http://h.cn/a.ram", true},
        {"http://h.cn/a.pls?x=1", true}, {"http://h.cn/a.m3u8", false},   {"http://h.cn/a.mp3", false},
        {"http://h.cn/live", false},   {"http://h.cn/a.rm", false},       {"http://h.cn/?f=a.pls", false},
        {"http://h.cn/a.xspf", true},  {"file:///home/u/b.XSPF", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.metafile, PlaylistParser::isMetafileUrl(QUrl(QString::fromUtf8(c.url)))) << c.url;
}

// Station files as they come, one trait each, in tests/platform/media/playlists.
TEST(PlaylistParser, ReadsStationFilesAsTheyCome)
{
    using Kind = PlaylistParser::Kind;
    // Where the list finally came from, after any redirect.
    const QUrl base(QStringLiteral("http://cdn.example.com/lists/2026/night.m3u"));
    const struct {
        // The ending does not settle the result: error-page.pls is expected to be a web page, and
        // an XSPF body under an m3u name still gives its entry.
        const char* file;
        Kind kind;
        std::vector<std::string> entries;
    } cases[] = {
        {"stray-first-line.pls", Kind::Entries,
         {"http://radio.example.cn:8000/xinghe", "http://backup.example.cn/xinghe.mp3"}},
        {"blank-lines-first.pls", Kind::Entries, {"http://radio.example.com/night"}},
        {"header-missing.pls", Kind::Entries,
         {"http://radio.example.com/harbour.mp3", "http://radio.example.com/harbour.aac"}},
        {"host-and-port.m3u", Kind::Entries, {"http://radio.example.cn:8000", "http://127.0.0.1:8010/stream.mp3"}},
        {"station.xspf", Kind::Entries,
         {"http://stream.example.com/harbour?bitrate=128&format=mp3",
          "http://stream.example.com/harbour?bitrate=32&format=aac"}},
        {"xspf-under-m3u-name.m3u", Kind::Entries, {"http://stream.example.cn/live?a=1&b=2"}},
        {"utf8-bom.pls", Kind::Entries, {"http://radio.example.cn/chenguang.mp3"}},
        {"utf16le.asx", Kind::Entries, {"http://radio.example.cn/xinghe.mp3"}},
        {"utf16be.pls", Kind::Entries, {"http://radio.example.cn/gangwan.mp3"}},
        {"comments-and-entities.asx", Kind::Entries,
         {"http://stream.example.cn/morning?id=7&fmt=wma", "http://stream.example.cn/morning?id=7&fmt=mp3"}},
        {"mixed-case.wax", Kind::Entries,
         {"mms://media.example.com/harbour", "http://media.example.com/harbour.mp3",
          "http://media.example.com/more.asx"}},
        {"station.ram", Kind::Entries,
         {"rtsp://real.example.cn/xinghe.rm", "pnm://real.example.cn/xinghe.ra", "mms://wm.example.cn/xinghe",
          "http://radio.example.cn/xinghe.mp3"}},
        {"relative.m3u", Kind::Entries,
         {"http://cdn.example.com/lists/2026/night-128.mp3", "http://cdn.example.com/lists/fallback/night.mp3",
          "http://cdn.example.com/live/night.mp3", "http://mirror.example.com/night.mp3"}},
        {"error-page.pls", Kind::WebPage, {}},
        {"login-page.m3u", Kind::WebPage, {}},
    };
    // The macro has to be defined as a quoted string literal when this is compiled, because
    // QStringLiteral works on literals only.
    const QDir samples(QStringLiteral(ONDALO_PLAYLIST_SAMPLES));
    QSet<QString> covered;
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.file);
        covered.insert(name);
        QFile file(samples.filePath(name));
        // Stops the test at a sample that cannot be opened. Reading on would parse an empty body,
        // which counts as a list without entries, and the failure would then point at the parser.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
        // Opened without text translation, so the parser meets the line endings, byte order marks
        // and UTF-16 bytes just as they are stored.
        const PlaylistParser::Result result = PlaylistParser::parse(file.readAll(), base);
        EXPECT_EQ(c.kind, result.kind) << c.file;
        EXPECT_EQ(c.entries, strings(result.entries)) << c.file;
    }
    const QStringList present = samples.entryList(QDir::Files);
    // Compared as sets, so the order of the directory does not matter. A new sample without a row
    // above fails here; hidden files and subdirectories are not listed.
    EXPECT_EQ(covered, QSet<QString>(present.begin(), present.end())) << "every sample has its case";
}

TEST(PlaylistParser, EndsOnMalformedInputWithinItsLimits)
{
    using Kind = PlaylistParser::Kind;
    // Neither this body nor the next closes its outer element, so the entries must be collected
    // without waiting for the end. The 80 addresses are identical and 50 are expected, which means
    // repeated entries are kept.
    const QByteArray manyRefs = "<asx>" + QByteArray("<entry><ref href=\"http://a.cn/x\"/></entry>").repeated(80);
    const QByteArray manyTracks = "<playlist><trackList>"
        + QByteArray("<track><location>http://a.cn/x</location></track>").repeated(80);
    const struct {
        const char* why;
        QByteArray body;
        Kind kind;
        qsizetype entries;
    } cases[] = {
        {"asx cut inside a comment", "<asx><entry><ref href=\"http://a.cn/1\"/><!-- <ref href=\"http://a.cn/2\"/>",
         Kind::Entries, 1},
        {"asx with a quote never closed, read on", "<asx><ref href=\"http://a.cn/1><ref href='http://a.cn/2'>",
         Kind::Entries, 2},
        {"xspf cut inside a location", "<playlist><trackList><track><location>http://a.cn/1", Kind::Entries, 0},
        {"markup of nothing but \"<\"", "<" + QByteArray(60000, '<'), Kind::NotAPlaylist, 0},
        {"a tag that never ends", "<asx" + QByteArray(60000, ' '), Kind::NotAPlaylist, 0},
        {"UTF-16 cut inside a character", QByteArray("\xFF\xFEh\0t\0t\0p\0:\0/\0/\0a\0.\0c\0n\0\n", 25), Kind::Entries,
         1},
        {"asx with more than fifty references", manyRefs, Kind::Entries, PlaylistParser::MaxEntries},
        {"xspf with more than fifty tracks", manyTracks, Kind::Entries, PlaylistParser::MaxEntries},
        {"entities that are not", "<asx><ref href=\"http://a.cn/?q=&#xFFFFFFFF;&#0;&nope;&\"/>", Kind::Entries, 1},
    };
    for (const auto& c : cases) {
        const PlaylistParser::Result result = PlaylistParser::parse(c.body, QUrl(QStringLiteral("http://h.cn/")));
        // Zero entries can mean two things: the cut XSPF is still recognised as a list, whereas a
        // run of "<" is not a playlist at all.
        EXPECT_EQ(c.kind, result.kind) << c.why;
        EXPECT_EQ(c.entries, result.entries.size()) << c.why;
    }
}

TEST(PlaylistParser, GivesEachEntryTheTitleItsListGivesIt)
{
    const QUrl base(QStringLiteral("http://h.cn/"));
    const struct {
        const char* why;
        QByteArray body;
        // An entry without a title holds an empty string, which keeps later titles beside their
        // own entries. An EXTINF title serves just the next address, and the comma inside the
        // quoted tvg-name does not start it. In XSPF both locations of a track get its title even
        // when it follows them, so a title cannot be settled until the whole track is read.
        std::vector<std::string> titles; // beside the entries, in their order
    } cases[] = {
        {"PLS titles by number", "[playlist]\nFile2=http://b/\nTitle1=One\nFile1=http://a/\nTitle2= Two  Words \n",
         {"One", "Two Words"}},
        {"a PLS entry without a title", "[playlist]\nFile1=http://a/\nFile2=http://b/\nTitle2=Two\n", {"", "Two"}},
        {"EXTINF before its entry", "#EXTM3U\n#EXTINF:-1 tvg-name=\"a,b\",云雀 星\nhttp://a/\nhttp://b/\n", {"云雀 星", ""}},
        {"XSPF titles before or after the location",
         "<playlist><trackList><track><title>First</title><location>http://a/</location></track>"
         "<track><location>http://b/</location><location>http://c/</location><title>Second &amp; more</title></track>"
         "<track><location>http://d/</location></track></trackList></playlist>",
         {"First", "Second & more", "Second & more", ""}},
        {"an XSPF title in an extension is not the track's",
         "<playlist><trackList><track><extension><title>x</title></extension><location>http://a/</location></track>"
         "</trackList></playlist>",
         {""}},
        {"ASX gives none", "<asx><entry><title>t</title><ref href=\"http://a/\"/></entry></asx>", {""}},
    };
    for (const auto& c : cases) {
        const PlaylistParser::Result result = PlaylistParser::parse(c.body, base);
        // Titles belong to entries by index, so unequal lengths end the test before any title is
        // compared.
        ASSERT_EQ(result.entries.size(), result.titles.size()) << c.why;
        std::vector<std::string> titles;
        for (const QString& title : result.titles)
            titles.push_back(title.toStdString());
        EXPECT_EQ(c.titles, titles) << c.why;
    }
}
