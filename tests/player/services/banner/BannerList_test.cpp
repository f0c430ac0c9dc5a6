/*
 * Pins down the banner list's text format with tables of plain strings, without files or network.
 * Text in sections and keys is parsed into strings of the form "value,address"; such a string is
 * later split into a display time and an address, and a last check decides whether the address is
 * a web page. Malformed input is expected to give defaults or fewer entries, not an error.
 */
#include "player/services/banner/BannerList.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace std::string_literals;
using Entries = std::vector<std::string>;

TEST(BannerList, EntriesFollowTheFileSectionByKey)
{
    struct Case {
        const char* what;
        // A std::string and not a char pointer, so that a case can contain a NUL byte.
        std::string content;
        Entries expected;
    };
    // Each key line gives an entry, but its value is looked up by name, ignoring case, and the
    // first match wins: a=1 and A=2 give "1,Pa" and "1,PA". Sections behave alike: the later [p]
    // repeats the entry of [P], and its own b=2 does not appear.
    const Case cases[] = {
        {"sections and keys in file order", "[P1]\r\na=10\r\nb=20\r\n[P2]\r\nc=30\r\n", {"10,P1a", "20,P1b", "30,P2c"}},
        {"address parts join with nothing between",
         "[http://ads.example/pages/]\r\nspring.html=45\r\n", {"45,http://ads.example/pages/spring.html"}},
        {"blanks around names and values go", "[ P ]\r\n  k  =  7  \r\n", {"7,Pk"}},
        {"an empty value stays empty", "[P]\r\nk=\r\n", {",Pk"}},
        {"\"=\" in the value stays", "[http://h/?a=1&]\r\nb=2=3\r\n", {"2=3,http://h/?a=1&b"}},
        {"any line end", "[P]\ra=1\nb=2\r\nc=3", {"1,Pa", "2,Pb", "3,Pc"}},
        {"keys before any section are nobody's", "k=1\r\n[P]\r\na=2\r\n", {"2,Pa"}},
        {"a line without \"=\" is no key", "[P]\r\nplain line\r\na=2\r\n", {"2,Pa"}},
        {"a key without a name is none", "[P]\r\n=5\r\na=2\r\n", {"2,Pa"}},
        {"a section line without its bracket", "[P\r\na=1\r\n", {"1,Pa"}},
        {"a key twice reads its first value", "[P]\r\na=1\r\nA=2\r\n", {"1,Pa", "1,PA"}},
        {"a section twice reads as its first",
         "[P]\r\na=1\r\n[Q]\r\nq=3\r\n[p]\r\nb=2\r\n", {"1,Pa", "3,Qq", "1,Pa"}},
        {"a NUL is an ordinary byte", "[P]\r\na\0b=1\r\n"s, {"1,Pa\0b"s}},
        {"a list without keys", "[P1]\r\n[P2]\r\n", {}},
        {"not a profile at all", "<html><body>404 Not Found</body></html>\r\n", {}},
        {"nothing", "", {}},
        {"cut short in a section name", "[P1]\r\na=1\r\n[P", {"1,P1a"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, BannerList::readEntries(c.content)) << c.what;
}

TEST(BannerList, ValuesAreCutAndEntriesLimited)
{
    const std::string longValue(5000, '9');
    const Entries cut = BannerList::readEntries("[P]\r\na=" + longValue + "\r\n");
    ASSERT_EQ(1u, cut.size());
    // The value is cut to 2047 characters; the address after the comma stays whole.
    EXPECT_EQ(std::string(2047, '9') + ",Pa", cut[0]);

    // One section of many keys, listed again and again: the list stays small.
    std::string hostile = "[P]\r\n";
    for (int i = 0; i < 5000; ++i)
        hostile += "k" + std::to_string(i) + "=1\r\n";
    // A repeated section reads as its first, so 5001 sections of 5000 keys would make 25,005,000
    // entries without a limit.
    for (int i = 0; i < 5000; ++i)
        hostile += "[P]\r\n";
    const Entries limited = BannerList::readEntries(hostile);
    EXPECT_EQ(BannerList::MaxEntries, limited.size());
    // The limit drops entries from the end; the first ones stay.
    EXPECT_EQ("1,Pk0", limited.front());
}

TEST(BannerList, DisplayTimeIsTheWholeNumberBeforeTheFirstComma)
{
    struct Case {
        const char* entry;
        int seconds;
        const char* address;
    };
    const Case cases[] = {
        {"45,http://h/p", 45, "http://h/p"},
        {"0,http://h/p", 0, "http://h/p"},
        {"+5,http://h/p", 5, "http://h/p"},
        {",http://h/p", 300, "http://h/p"},
        {"abc,http://h/p", 300, "http://h/p"},
        {"12abc,http://h/p", 300, "http://h/p"},
        {"-5,http://h/p", 300, "http://h/p"},
        {"99999999999999999999,http://h/p", INT_MAX, "http://h/p"},
        {"10,20,http://h/p", 10, "20,http://h/p"},
        {"no comma", 300, ""},
    };
    for (const Case& c : cases) {
        const BannerList::Page page = BannerList::pageOf(c.entry);
        EXPECT_EQ(c.seconds, page.seconds) << c.entry;
        EXPECT_EQ(c.address, page.address) << c.entry;
    }
}

TEST(BannerList, OnlyHttpAndHttpsPagesWithAHostAreWebPages)
{
    // The scheme matches in any letter case. A user name or a port does not make up for an empty
    // host, and a colon inside the brackets of [::1] starts no port. Blanks, control characters
    // and backslashes rule an address out.
    const std::pair<const char*, bool> cases[] = {
        {"http://ads.example/p.html", true},
        {"HTTPS://ads.example:8080/p?x=1#top", true},
        {"http://user@ads.example/", true},
        {"http://[::1]:80/", true},
        {"http://", false},
        {"http:///path", false},
        {"http://user@/", false},
        {"http://:80/", false},
        {"https://[]/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<b>x</b>", false},
        {"ftp://ads.example/p", false},
        {"about:blank", false},
        {"ads.example/p.html", false},
        {"http://ads.example/a b", false},
        {"http://ads.example/\x01", false},
        {"http:\\\\ads.example\\p", false},
        {"", false},
    };
    for (const auto& [address, web] : cases)
        EXPECT_EQ(web, BannerList::isWebPageAddress(address)) << address;
}
