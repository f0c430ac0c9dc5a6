#include "FileErrors.h"
#include "Gb18030Codec.h"
#include "ServerList.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

std::string Gb(const char* utf8)
{
    return Gb18030Codec::FromUnicode(QString::fromUtf8(utf8));
}

struct Row {
    std::string Caption;
    std::string BaseUrl;
};

std::vector<Row> Rows(const std::vector<ServerRow>& rows)
{
    std::vector<Row> plain;
    for (const ServerRow& row : rows)
        plain.push_back({row.Caption, row.BaseUrl});
    return plain;
}

bool operator==(const Row& a, const Row& b)
{
    return a.Caption == b.Caption && a.BaseUrl == b.BaseUrl;
}

void PrintTo(const Row& row, std::ostream* out)
{
    *out << '{' << row.Caption << " | " << row.BaseUrl << '}';
}

struct ListCase {
    const char* Name;
    std::string Content;
    std::vector<Row> Expected;
};

} // namespace

TEST(ServerList, EachLineIsARowOfNameAndTrimmedBaseUrl)
{
    const ListCase cases[] = {
        {"empty file", "", {}},
        {"three lines, blanks around the comma and at the ends",
         Gb("  主站 , http://a.example/Ondalo/update/ \r\n镜像,http://b.example/u/\n\t备用\t,\thttps://c.example/\t"),
         {{Gb("主站"), "http://a.example/Ondalo/update/"}, {Gb("镜像"), "http://b.example/u/"}, {Gb("备用"), "https://c.example/"}}},
        {"line without a comma is all URL", "   http://only.example/  \r\n", {{"", "http://only.example/"}}},
        {"blank lines are rows", "a,http://a/\r\n\r\n  \r\nb,http://b/", {{"a", "http://a/"}, {"", ""}, {"", ""}, {"b", "http://b/"}}},
        {"only the first comma splits", "a , http://x/?p=1,2", {{"a", "http://x/?p=1,2"}}},
        {"CR line ends", "a,1\rb,2\r", {{"a", "1"}, {"b", "2"}}},
        {"a lone comma", ",", {{"", ""}}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Expected, Rows(ParseServerList(c.Content)));
    }
}

TEST(ServerList, TheBuiltInRowPointsAtTheBuildTimeHost)
{
    const ServerRow row = DefaultServerRow();
    EXPECT_EQ(QStringLiteral("升级服务器"), Gb18030Codec::ToUnicode(row.Caption));
    EXPECT_EQ(std::string("https://") + ONDALO_UPDATE_HOST + "/Ondalo/update/", row.BaseUrl);
}

TEST(ServerList, ReadingTheFile)
{
    TempDir dir;
    EXPECT_FALSE(ReadServerList(dir / "slist.dat").has_value());

    std::filesystem::create_directory(dir / "slist.dat");
    EXPECT_FALSE(ReadServerList(dir / "slist.dat").has_value()) << "a folder is no list";
    std::filesystem::remove(dir / "slist.dat");

    WriteBytes(dir / "slist.dat", "x,http://x/\r\n");
    const auto rows = ReadServerList(dir / "slist.dat");
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ((std::vector<Row>{{"x", "http://x/"}}), Rows(*rows));
}
