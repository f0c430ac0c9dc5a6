/*
 * Checks the conversion between GB18030 bytes and Unicode text in both directions, including
 * damaged input and cutting a text to a number of bytes. Valid text has to come back unchanged,
 * while broken bytes decode to U+FFFD without losing the readable characters around them.
 */
#include "platform/Gb18030Codec.h"

#include <gtest/gtest.h>

TEST(Gb18030Codec, DecodesAndEncodesDataFileBytes)
{
    struct Case {
        std::string bytes;
        QString text;
    } cases[] = {
        {"\xB5\xE7\xCC\xA8", QStringLiteral("电台")},                 // GB2312
        {"\x81\x40", QStringLiteral("丂")},                           // GBK only
        {"\x95\x32\x82\x36", QString::fromUcs4(U"\U00020000", 1)},   // four-byte GB18030
        {"abc/1", QStringLiteral("abc/1")},
        {"", QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, Gb18030Codec::toUnicode(c.bytes)) << c.bytes;
        EXPECT_EQ(c.bytes, Gb18030Codec::fromUnicode(c.text)) << c.bytes;
    }
}

TEST(Gb18030Codec, LoneEuroByteAndBrokenSequencesStillDecode)
{
    // The literal is split so that the "b" is not read as another digit of the hexadecimal escape.
    EXPECT_EQ(QStringLiteral("a€b"), Gb18030Codec::toUnicode("a\x80" "b"));
    // The first two bytes form a whole character; the third begins one whose second byte is
    // missing.
    EXPECT_EQ(QStringLiteral("电\uFFFD"), Gb18030Codec::toUnicode("\xB5\xE7\xCC")); // cut in the middle
    EXPECT_EQ(QStringLiteral("\uFFFDx"), Gb18030Codec::toUnicode("\xFFx"));
}

TEST(Gb18030Codec, EveryTypedCharacterSurvivesARoundTrip)
{
    const QString text = QStringLiteral("云雀星网络收音机 — ½ € 😀 Ωmega 한국어");
    EXPECT_EQ(text, Gb18030Codec::toUnicode(Gb18030Codec::fromUnicode(text)));
}

TEST(Gb18030Codec, FitsWholeCharactersIntoAByteLimit)
{
    // The limit counts encoded bytes, not characters. One "a" and twenty two-byte characters need
    // 41 bytes, so with a limit of 40 the last one is dropped and 39 bytes remain.
    struct Case {
        QString text;
        std::size_t limit;
        QString fitted;
    } cases[] = {
        {QStringLiteral("abc"), 40, QStringLiteral("abc")},
        {QString(41, QLatin1Char('x')), 40, QString(40, QLatin1Char('x'))},
        {QString(20, QChar(0x7535)), 40, QString(20, QChar(0x7535))},          // 20 two-byte characters
        {QStringLiteral("a") + QString(20, QChar(0x7535)), 40, QStringLiteral("a") + QString(19, QChar(0x7535))},
        {QString::fromUcs4(U"ab\U00020000", 3), 5, QStringLiteral("ab")}, // a four-byte character is not cut
        {QString::fromUcs4(U"ab\U00020000", 3), 6, QString::fromUcs4(U"ab\U00020000", 3)},
        {QString(), 40, QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.fitted, Gb18030Codec::fitBytes(c.text, c.limit)) << c.text.toStdString();
        EXPECT_LE(Gb18030Codec::fromUnicode(Gb18030Codec::fitBytes(c.text, c.limit)).size(), c.limit);
    }
}
