/*
 * Checks how the text of a server list turns into rows, what the built-in row holds, and when
 * reading slist.dat gives no list. Parsed rows are cut down to caption and address, which lets the
 * expected ones stand as plain literals. Captions stay in GB18030 bytes throughout, so Chinese
 * literals are converted before they are compared.
 */
#include "platform/FileErrors.h"
#include "platform/Gb18030Codec.h"
#include "tests/support/TempDir.h"
#include "updater/ServerList.h"

#include <gtest/gtest.h>

namespace {

std::string gb(const char* utf8)
{
    return Gb18030Codec::fromUnicode(QString::fromUtf8(utf8));
}

struct Row {
    std::string caption;
    std::string baseUrl;
};

// Drops whatever else a ServerRow carries; the tests compare just these two fields.
std::vector<Row> rowsOf(const std::vector<ServerRow>& rows)
{
    std::vector<Row> plain;
    for (const ServerRow& row : rows)
        plain.push_back({row.caption, row.baseUrl});
    return plain;
}

// Sits in the namespace of Row, where argument-dependent lookup from inside GoogleTest and
// std::vector finds it.
bool operator==(const Row& a, const Row& b)
{
    return a.caption == b.caption && a.baseUrl == b.baseUrl;
}

// GoogleTest picks this up by its name and prints a failed row as text instead of raw bytes.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << '{' << row.caption << " | " << row.baseUrl << '}';
}

struct ListCase {
    const char* name;
    std::string content;
    std::vector<Row> expected;
};

} // namespace

// The first comma splits a line and both parts are trimmed. Without a comma the whole line is the
// address, and a blank line still gives a row, so row numbers follow line numbers.
TEST(ServerList, EachLineIsARowOfNameAndTrimmedBaseUrl)
{
    const ListCase cases[] = {
        {"empty file", "", {}},
        {"three lines, blanks around the comma and at the ends",
         gb("  主站 , http://a.example/Ondalo/update/ \r\n镜像,http://b.example/u/\n\t备用\t,\thttps://c.example/\t"),
         {{gb("主站"), "http://a.example/Ondalo/update/"}, {gb("镜像"), "http://b.example/u/"}, {gb("备用"), "https://c.example/"}}},
        {"line without a comma is all URL", "   http://only.example/  \r\n", {{"", "http://only.example/"}}},
        {"blank lines are rows", "a,http://a/\r\n\r\n  \r\nb,http://b/", {{"a", "http://a/"}, {"", ""}, {"", ""}, {"b", "http://b/"}}},
        {"only the first comma splits", "a , http://x/?p=1,2", {{"a", "http://x/?p=1,2"}}},
        {"CR line ends", "a,1\rb,2\r", {{"a", "1"}, {"b", "2"}}},
        {"a lone comma", ",", {{"", ""}}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, rowsOf(parseServerList(c.content)));
    }
}

TEST(ServerList, TheBuiltInRowPointsAtTheBuildTimeHost)
{
    const ServerRow row = defaultServerRow();
    EXPECT_EQ(QStringLiteral("升级服务器"), Gb18030Codec::toUnicode(row.caption));
    EXPECT_EQ(std::string("https://") + ONDALO_UPDATE_HOST + "/Ondalo/update/", row.baseUrl);
}

// No list at all differs from an empty one: a missing file or a folder gives no value, while empty
// content parses to zero rows.
TEST(ServerList, ReadingTheFile)
{
    TempDir dir;
    EXPECT_FALSE(readServerList(dir / "slist.dat").has_value());

    std::filesystem::create_directory(dir / "slist.dat");
    EXPECT_FALSE(readServerList(dir / "slist.dat").has_value()) << "a folder is no list";
    // The folder must go before a file of the same name can be written.
    std::filesystem::remove(dir / "slist.dat");

    writeBytes(dir / "slist.dat", "x,http://x/\r\n");
    const auto rows = readServerList(dir / "slist.dat");
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ((std::vector<Row>{{"x", "http://x/"}}), rowsOf(*rows));
}
