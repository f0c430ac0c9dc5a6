/*
 * Checks the small conversions behind the player's texts: times, padded numbers, character
 * positions and HTML colours. Most tests run a table of inputs and expected results through one
 * function. The colour conversion gets its system colours from a function passed to it, so one
 * test gives it a fake that records what was asked, and the last one uses the real lookup in the
 * application's palette.
 */
#include "player/playback/SystemColors.h"
#include "player/playback/TextFormat.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <limits>

TEST(TextFormat, secondsToTimeText)
{
    // Hours and days appear once they are reached: 3599 gives "59:59", 3600 gives "01:00:00" and
    // 86400 adds a day field. Days are not limited to two digits: the largest value is 24855 days
    // with 11647 seconds over, which is 03:14:07. Negative input gives an empty text.
    const struct {
        std::int32_t seconds;
        const char* expected;
    } cases[] = {
        {std::numeric_limits<std::int32_t>::min(), ""},
        {-1, ""},
        {0, "00:00"},
        {5, "00:05"},
        {59, "00:59"},
        {60, "01:00"},
        {65, "01:05"},
        {3599, "59:59"},
        {3600, "01:00:00"},
        {86399, "23:59:59"},
        {86400, "01:00:00:00"},
        {86400 + 3600 + 60 + 1, "01:01:01:01"},
        {100 * 86400, "100:00:00:00"},
        {std::numeric_limits<std::int32_t>::max(), "24855:03:14:07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, secondsToTimeText(c.seconds)) << c.seconds;
}

TEST(TextFormat, zeroPad)
{
    // The width is a minimum, so 123 at width 2 is not cut. The limit of twenty covers the whole
    // text: 12 at width 21 gets eighteen zeros.
    const struct {
        std::int32_t value;
        int width;
        std::string expected;
    } cases[] = {
        {5, 2, "05"},
        {123, 2, "123"},
        {0, 0, "0"},
        {42, 2, "42"},
        {7, 20, std::string(19, '0') + "7"},
        {7, 25, std::string(19, '0') + "7"}, // twenty characters at most
        {12, 21, std::string(18, '0') + "12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, zeroPad(c.value, c.width)) << c.value << " width " << c.width;
}

TEST(TextFormat, lastCharPos)
{
    // Positions count from 1, so that 0 can mean not found: the last "a" of "banana" has index 5
    // and gives 6.
    const struct {
        char c;
        const char* s;
        int expected;
    } cases[] = {
        {'/', "http://h.cn/a/b.mp3", 14},
        {'/', "http://h.cn", 7},
        {'/', "no slash", 0},
        {'/', "", 0},
        {'/', "/", 1},
        {'a', "banana", 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, lastCharPos(c.c, c.s)) << "'" << c.c << "' in \"" << c.s << "\"";
}

TEST(TextFormat, colorToHtml)
{
    int askedIndex = -1;
    // Knows index 5 alone and notes which index it was asked for; -1 stands for no call.
    const SystemColorResolver system = [&](int index) -> std::uint32_t {
        askedIndex = index;
        return index == 5 ? 0x00332211u : 0u;
    };
    // Red is in the lowest byte and HTML writes it first, so 0x00FF8040 becomes 40, 80, FF. The
    // highest bit marks a system colour, whose index is in the low part; 0x1FFFFFFF lacks that
    // bit, so its top byte is dropped.
    const struct {
        std::uint32_t colour;
        const char* expected;
    } cases[] = {
        {0x000000FFu, "#FF0000"},
        {0x00FF8040u, "#4080FF"},
        {0x00000000u, "#000000"},
        {0x00FFFFFFu, "#FFFFFF"},
        {0x80000005u, "#112233"}, // a system colour, resolved first
        {0xFFFFFFFFu, "#000000"}, // a system colour with no counterpart
        {0x1FFFFFFFu, "#FFFFFF"}, // a flag byte above the colour is not a colour
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, colorToHtml(c.colour, system)) << std::hex << c.colour;

    askedIndex = -1;
    colorToHtml(0x80000005u, system);
    EXPECT_EQ(5, askedIndex);
    askedIndex = -1;
    colorToHtml(0x00000005u, system);
    EXPECT_EQ(-1, askedIndex) << "a plain colour asks for no system colour";
}

TEST(TextFormat, SystemColoursComeFromThePalette)
{
    // The palette belongs to the whole application, so it is put back at the end. The checks
    // between do not stop the test when they fail, so that last line is still reached.
    const QPalette saved = QGuiApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::Active, QPalette::Base, QColor(0x12, 0x34, 0x56));
    palette.setColor(QPalette::Active, QPalette::Button, QColor(0xAB, 0xCD, 0xEF));
    QGuiApplication::setPalette(palette);

    EXPECT_EQ("#123456", colorToHtml(0x80000005u, systemColorFromPalette)); // window
    EXPECT_EQ("#ABCDEF", colorToHtml(0x8000000Fu, systemColorFromPalette)); // button face
    EXPECT_EQ(0u, systemColorFromPalette(99));

    QGuiApplication::setPalette(saved);
}
