// The directory's JSON answers read into stations and lists: the documented
// shapes, and answers that are wrong in every way a server or a network can
// make them.

#include "player/directory/DirectoryJson.h"

#include <gtest/gtest.h>

namespace {

using namespace DirectoryJson;

const QByteArray TwoStations = R"J([
 {"stationuuid":"u-1","name":"Jazz One","url":"http://a.example/live","url_resolved":"http://a.example/live.mp3",
  "homepage":"https://a.example/","favicon":"https://a.example/i.png","tags":"jazz,smooth jazz","country":"Austria",
  "countrycode":"AT","language":"german","codec":"MP3","bitrate":128,"lastcheckok":1,"votes":12,"clickcount":34},
 {"stationuuid":"u-2","name":"\u4e2d\u56fd\u4e4b\u58f0","url":"https://b.example/s","url_resolved":"",
  "lastcheckok":0}
])J";

TEST(DirectoryJson, ReadsTheDocumentedStationFields)
{
    const StationList list = readStations(TwoStations);
    ASSERT_EQ(Problem::None, list.problem);
    // The size must be right before the stations are taken by index below.
    ASSERT_EQ(2, list.stations.size());
    const DirectoryStation& a = list.stations[0];
    EXPECT_EQ(QStringLiteral("u-1"), a.uuid);
    EXPECT_EQ(QStringLiteral("Jazz One"), a.name);
    EXPECT_EQ(QStringLiteral("http://a.example/live.mp3"), a.streamUrl); // the resolved address first
    EXPECT_EQ(QStringLiteral("https://a.example/"), a.homepage);
    EXPECT_EQ(QStringLiteral("https://a.example/i.png"), a.favicon);
    EXPECT_EQ(QStringLiteral("jazz,smooth jazz"), a.tags);
    EXPECT_EQ(QStringLiteral("Austria"), a.country);
    EXPECT_EQ(QStringLiteral("AT"), a.countryCode);
    EXPECT_EQ(QStringLiteral("german"), a.language);
    EXPECT_EQ(QStringLiteral("MP3"), a.codec);
    EXPECT_EQ(128, a.bitrate);
    EXPECT_TRUE(a.lastCheckOk);
    EXPECT_EQ(12, a.votes);
    EXPECT_EQ(34, a.clickCount);
    const DirectoryStation& b = list.stations[1];
    EXPECT_EQ(QStringLiteral("中国之声"), b.name);
    EXPECT_EQ(QStringLiteral("https://b.example/s"), b.streamUrl); // no resolved address: the given one
    EXPECT_FALSE(b.lastCheckOk);
    // A number the directory leaves out reads as 0, not as an error.
    EXPECT_EQ(0, b.bitrate);
}

TEST(DirectoryJson, ReadsListsWithStationCounts)
{
    // Three entries for three rules: a complete one, one whose count is a text, and one without a
    // name. The text "12" is read as the number 12; the nameless entry is left out and counted as
    // skipped.
    const CategoryList list = readCategories(
        R"J([{"name":"Austria","iso_3166_1":"AT","stationcount":300},{"name":"jazz","stationcount":"12"},{"stationcount":3}])J");
    ASSERT_EQ(Problem::None, list.problem);
    ASSERT_EQ(2, list.categories.size());
    EXPECT_EQ(QStringLiteral("Austria"), list.categories[0].name);
    EXPECT_EQ(QStringLiteral("AT"), list.categories[0].code);
    EXPECT_EQ(300, list.categories[0].stationCount);
    EXPECT_EQ(12, list.categories[1].stationCount);
    EXPECT_EQ(1, list.skipped);
}

// One answer and what must come of it. A problem means that the answer as a whole is no use;
// `skipped` counts the entries left out of an answer that was otherwise read.
struct BadAnswer {
    const char* what;
    QByteArray json;
    Problem problem;
    int stations;
    int skipped;
};

TEST(DirectoryJson, BadAnswersGiveAReasonOrLeaveOutWhatCannotBeUsed)
{
    // The two kinds of trouble are kept apart. What is no JSON array gives a problem and no
    // stations. Inside an array, an entry is skipped if its name or its address is missing or
    // unusable, while a wrong type in another field costs only that field: of the three under
    // "wrong types", B stays despite its odd bitrate, votes and tags. Among the addresses only E
    // is kept: its own is rtsp, but the resolved one is https, and capitals in the scheme do not
    // matter.
    const BadAnswer cases[] = {
        {"an HTML page", "<!DOCTYPE html><html><body>Bad gateway</body></html>", Problem::NotJson, 0, 0},
        {"empty", "", Problem::NotJson, 0, 0},
        {"cut off", TwoStations.left(TwoStations.size() / 2), Problem::NotJson, 0, 0},
        {"an object", R"J({"error":"rate limited"})J", Problem::NotAList, 0, 0},
        {"entries that are not objects", R"J([1,"x",null,[],true])J", Problem::None, 0, 5},
        {"wrong types", R"J([{"name":7,"url":"http://a/"},{"name":"A","url":["http://a/"]},
            {"name":"B","url":"http://b/","bitrate":"fast","votes":{},"tags":3,"lastcheckok":"x"}])J",
         Problem::None, 1, 2},
        {"missing fields", R"J([{"name":"A"},{"url":"http://a/"},{}])J", Problem::None, 0, 3},
        {"addresses that are not http(s)", R"J([{"name":"A","url":"file:///etc/passwd"},
            {"name":"B","url":"javascript:alert(1)"},{"name":"C","url":"ftp://c/"},{"name":"D","url":"http://"},
            {"name":"E","url":"rtsp://e/","url_resolved":"HTTPS://E.example/x"}])J",
         Problem::None, 1, 4},
        {"deep nesting", QByteArray(100000, '[') + QByteArray(100000, ']'), Problem::NotJson, 0, 0},
    };
    for (const BadAnswer& c : cases) {
        // Read without a limit of the test's own, so the counts cover the whole answer.
        const StationList list = readStations(c.json);
        EXPECT_EQ(c.problem, list.problem) << c.what;
        EXPECT_EQ(c.stations, list.stations.size()) << c.what;
        EXPECT_EQ(c.skipped, list.skipped) << c.what;
    }
}

// A server that answers past the limit asked: only the entries asked for
// are read, those left out counted among them.
TEST(DirectoryJson, ReadsNoMoreEntriesThanAsked)
{
    // Five entries, the second of which has an empty name and cannot be used.
    const QByteArray json = R"J([{"name":"A","url":"http://a/"},{"name":""},{"name":"C","url":"http://c/"},
                                 {"name":"D","url":"http://d/"},{"name":"E","url":"http://e/"}])J";
    // The limit counts entries, not usable stations. With 3 asked, A, the nameless one and C are
    // read: 2 stations, 1 skipped. With 100 asked all five are read, giving 4 and 1. Zero or a
    // negative number reads nothing, and that is no problem.
    const struct {
        int asked;
        int stations;
        int skipped;
    } cases[] = {{3, 2, 1}, {1, 1, 0}, {0, 0, 0}, {-1, 0, 0}, {100, 4, 1}};
    for (const auto& c : cases) {
        const StationList list = readStations(json, c.asked);
        EXPECT_EQ(Problem::None, list.problem) << c.asked;
        EXPECT_EQ(c.stations, list.stations.size()) << c.asked;
        EXPECT_EQ(c.skipped, list.skipped) << c.asked;
    }
    // Past the entries asked nothing is read; up to them, brackets and
    // commas inside texts are text.
    const QByteArray tricky = R"J( [{"name":"A, [B] \"],{","url":"http://a/"},{"name":"C","url":"http://c/"},
                                   {"name":"D","url":"http://d/"}, not json at all)J";
    // The name holds brackets, an escaped quote and commas. If the reader took them for structure,
    // it would cut the list inside the first entry.
    const StationList cut = readStations(tricky, 2);
    EXPECT_EQ(Problem::None, cut.problem);
    ASSERT_EQ(2, cut.stations.size());
    EXPECT_EQ(QStringLiteral("A, [B] \"],{"), cut.stations[0].name);
    EXPECT_EQ(3, readStations(tricky, 3).stations.size());
    // The fourth entry is the text that is not JSON. Three asked stop short of it and succeed;
    // four asked reach it, and the answer as a whole is refused.
    EXPECT_EQ(Problem::NotJson, readStations(tricky, 4).problem);
    // An object has commas between its members too, but cutting at one of them must not make it
    // pass for a list.
    EXPECT_EQ(Problem::NotAList, readStations(R"J({"a":1,"b":2,"c":3})J", 1).problem);
    // The one entry asked for is complete, yet neither a comma nor the closing bracket follows it.
    // A list broken off there counts as cut off, even though nothing more was wanted.
    EXPECT_EQ(Problem::NotJson, readStations(R"J([{"name":"A","url":"http://a/"})J", 1).problem);
}

TEST(DirectoryJson, InvalidUtf8CostsOnlyTheBadLetters)
{
    // C3 opens a two-byte letter, but 28 cannot continue it, and FF occurs nowhere in UTF-8. Only
    // the start and the end of the name are checked below, so the test leaves open what takes the
    // place of the bad bytes.
    const QByteArray json = "[{\"name\":\"Bad \xC3\x28 \xFF name\",\"url\":\"http://a/\"}]";
    const StationList list = readStations(json);
    ASSERT_EQ(1, list.stations.size());
    EXPECT_TRUE(list.stations[0].name.startsWith(QStringLiteral("Bad ")));
    EXPECT_TRUE(list.stations[0].name.endsWith(QStringLiteral(" name")));
}

TEST(DirectoryJson, LongTextsAreCutAndLineBreaksBecomeSpaces)
{
    // In UTF-16 the emoji takes two units. After MaxTextLength - 1 letters its first half is the
    // last unit that fits and its second half the first that does not.
    const QString longName = QString(DirectoryJson::MaxTextLength - 1, QLatin1Char('a')) + QStringLiteral("😀tail");
    // The doubled backslashes put JSON escapes into the text, so the breaks and the tab appear
    // only once the JSON has been read.
    const QByteArray json = "[{\"name\":\"" + longName.toUtf8() + "\",\"url\":\"http://a/\",\"tags\":\"a\\nb\\r\\tc\"}]";
    const StationList list = readStations(json);
    ASSERT_EQ(1, list.stations.size());
    // The emoji would be cut in half: it goes whole.
    EXPECT_EQ(QString(DirectoryJson::MaxTextLength - 1, QLatin1Char('a')), list.stations[0].name);
    // Each control character becomes a space of its own: one for the line feed after a, two for
    // the carriage return and the tab after b.
    EXPECT_EQ(QStringLiteral("a b  c"), list.stations[0].tags);
}

} // namespace

TEST(DirectoryJson, ReadsWhenTheDirectoryLastCheckedTheStream)
{
    // The field with a zone is preferred, and the plain one is taken as UTC. In the third case
    // both are present: 08:07:08 at +02:00 is 06:07:08 in UTC, and the plain time of 2000 is
    // ignored. A time that cannot be read leaves the station in the list without one.
    const struct {
        const char* fields;
        const char* expected; // ISO 8601 in UTC; empty: not told
    } cases[] = {
        {R"J("lastchecktime_iso8601":"2024-03-05T06:07:08Z")J", "2024-03-05T06:07:08Z"},
        {R"J("lastchecktime":"2024-03-05 06:07:08")J", "2024-03-05T06:07:08Z"},
        {R"J("lastchecktime_iso8601":"2024-03-05T08:07:08+02:00","lastchecktime":"2000-01-01 00:00:00")J",
         "2024-03-05T06:07:08Z"},
        {R"J("lastchecktime":"yesterday")J", ""},
        {R"J("lastchecktime":7)J", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The comma goes in only when there are fields to follow: one before the closing brace
        // would make the JSON invalid and lose the station.
        const QByteArray json = R"J([{"name":"A","url":"http://a/")J" + QByteArray(*c.fields ? "," : "") + c.fields + "}]";
        const StationList list = readStations(json);
        ASSERT_EQ(1, list.stations.size()) << c.fields;
        const QDateTime time = list.stations[0].lastCheckTime;
        // An invalid time is compared as an empty text. A valid one is written in UTC with a Z at
        // the end, so a time kept in another zone would fail here.
        EXPECT_EQ(QString::fromUtf8(c.expected), time.isValid() ? time.toString(Qt::ISODate) : QString()) << c.fields;
    }
}
