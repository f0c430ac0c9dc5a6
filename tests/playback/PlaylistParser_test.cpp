/*
 * Runs PlaylistParser on bodies and addresses written in the test, with no server or file
 * involved. One table feeds each body to parse() with a shared base address and compares the kind
 * and the resolved entries. The other two tests cover the cap on the number of entries and the
 * question of whether an address alone names a metafile. No state passes between the tests, and a
 * failing row prints its description or address.
 */
#include "PlaylistParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Plain strings let EXPECT_EQ compare with the table's vector and print both sides readably. Order
// and duplicates are kept, so a list in the wrong order fails too.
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
        // The two media rows contain zero bytes, so they pass an explicit length; converting a
        // bare literal would stop at the first zero.
        QByteArray body;
        Kind kind;
        // Empty for Hls and NotAPlaylist. The empty body also gives no entries but is still of
        // kind Entries, so callers must look at the kind, not the count.
        std::vector<std::string> entries;
    } cases[] = {
        {"pls, in the order of the numbers",
         "[playlist]\nNumberOfEntries=2\nFile2=http://b.cn/2\nTitle1=One\nFile1=http://a.cn/1\nVersion=2\n",
         Kind::Entries, {"http://a.cn/1", "http://b.cn/2"}},
        {"pls with other letter case and CRLF", "[Playlist]\r\nfile1 = http://a.cn/1 \r\n", Kind::Entries,
         {"http://a.cn/1"}},
        {"plain m3u with comments and a relative entry",
         "#EXTM3U\n#EXTINF:-1,Radio\nhttp://a.cn/s.mp3\n\nrelative.mp3\n", Kind::Entries,
         {"http://a.cn/s.mp3", "http://h.cn/dir/relative.mp3"}},
        {"m3u with a byte order mark", "\xEF\xBB\xBFhttp://a.cn/s.mp3\n", Kind::Entries, {"http://a.cn/s.mp3"}},
        {"HLS is left to playbin", "#EXTM3U\n#EXT-X-TARGETDURATION:10\nseg1.ts\n", Kind::Hls, {}},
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
        {"an HTML page is not a list", "<html><body>moved</body></html>", Kind::NotAPlaylist, {}},
    };
    for (const auto& c : cases) {
        const PlaylistParser::Result result = PlaylistParser::parse(c.body, base);
        EXPECT_EQ(c.kind, result.kind) << c.why;
        EXPECT_EQ(c.entries, strings(result.entries)) << c.why;
    }
}

TEST(PlaylistParser, KeepsAtMostFiftyEntries)
{
    QByteArray body;
    for (int i = 0; i < 80; ++i)
        body += "http://a.cn/" + QByteArray::number(i) + "\n";
    // The entries are absolute, so an empty base will do. Only the count is checked, not which
    // fifty of the eighty remain.
    EXPECT_EQ(50, PlaylistParser::parse(body, QUrl()).entries.size());
}

TEST(PlaylistParser, KnowsMetafilesByName)
{
    // The ending of the path decides, in either letter case: a.pls?x=1 counts despite its query,
    // while ?f=a.pls does not, as the name is only in the query. A prefix match would wrongly take
    // .m3u8 for .m3u.
    const struct {
        const char* url;
        bool metafile;
    } cases[] = {
        {"http://h.cn/a.pls", true},   {"http://h.cn/A.PLS", true},       {"http://h.cn/a.m3u", true},
        {"http://h.cn/a.asx", true},   {"http://h.cn/a.wax", true},       {"http://h.cn/a.ram", true},
        {"http://h.cn/a.pls?x=1", true}, {"http://h.cn/a.m3u8", false},   {"http://h.cn/a.mp3", false},
        {"http://h.cn/live", false},   {"http://h.cn/a.rm", false},       {"http://h.cn/?f=a.pls", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.metafile, PlaylistParser::isMetafileUrl(QUrl(QString::fromUtf8(c.url)))) << c.url;
}
