/*
 * Checks the history of opened addresses and the dialog that offers it. The history is a plain
 * list of texts, newest first, which add changes in place and which save and load carry to and
 * from the UserUrl section, with keys counted from 0. The dialog shows that history, hands an
 * accepted address to a callback, and writes the history back even when cancelled. The dialog
 * tests read the file after the dialog is destroyed.
 */
#include "platform/Gb18030Codec.h"
#include "player/playback/OpenUrlDialog.h"
#include "player/playback/UrlHistory.h"
#include "tests/support/NamedChild.h"
#include "tests/support/TempDir.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(UrlHistory, AddMovesAMatchToTheTopKeepingItsSpelling)
{
    QStringList items{QStringLiteral("http://a/1.ram"), QStringLiteral("http://B/2.asx")};
    UrlHistory::add(items, QStringLiteral("HTTP://b/2.ASX"));
    EXPECT_EQ((QStringList{QStringLiteral("http://B/2.asx"), QStringLiteral("http://a/1.ram")}), items);
    UrlHistory::add(items, QStringLiteral("http://c/3"));
    EXPECT_EQ(QStringLiteral("http://c/3"), items.front());
    EXPECT_EQ(3, items.size());
}

TEST(UrlHistory, KeepsTheTenMostRecentAndSkipsBlanks)
{
    TempDir dir;
    ProfileFile ini(dir / "Ondalo.ini");
    EXPECT_TRUE(UrlHistory::load(ini).isEmpty());
    QStringList items;
    // Added from 1 to 11, so 11 ends on top and 1 is the oldest, the one that has to go.
    for (int i = 1; i <= 11; ++i)
        UrlHistory::add(items, QStringLiteral("http://radio/%1").arg(i));
    UrlHistory::save(ini, items);
    const QStringList loaded = UrlHistory::load(ini);
    ASSERT_EQ(10, loaded.size());
    EXPECT_EQ(QStringLiteral("http://radio/11"), loaded.front());
    EXPECT_EQ(QStringLiteral("http://radio/2"), loaded.back()) << "the eleventh pushed the oldest out";

    // Key 0 is blank and skipped, key 1 loses its blanks, and the gap before key 5 does not end
    // the reading.
    writeBytes(dir / "Ondalo.ini", "[UserUrl]\r\n0=  \r\n1= http://x \r\n5=http://y\r\n");
    EXPECT_EQ((QStringList{QStringLiteral("http://x"), QStringLiteral("http://y")}), UrlHistory::load(ini));
}

TEST(UrlHistory, AnAddressLongerThanASettingsValueIsNotKept)
{
    // Lengths counted in the file's code page: a Chinese character is two bytes.
    const QString prefix = QStringLiteral("http://a/");
    // The prefix takes 9 of the 2047 bytes allowed. 1019 Chinese characters add 2038 bytes and
    // just fit, though the address has just 1028 characters; one more "x" makes 2048 bytes and it
    // is dropped.
    const struct {
        QString url;
        bool kept;
    } cases[] = {
        {prefix + QString(2047 - 9, QLatin1Char('x')), true},
        {prefix + QString(2048 - 9, QLatin1Char('x')), false},
        {prefix + QString((2047 - 9) / 2, QChar(0x7535)), true},
        {prefix + QString((2047 - 9) / 2, QChar(0x7535)) + QLatin1Char('x'), false},
        {prefix + QString(420 * 1024, QLatin1Char('x')), false},
    };
    for (const auto& c : cases) {
        // Names the case by its length in bytes, the measure that decides, and keeps the long
        // address itself out of the trace.
        SCOPED_TRACE(Gb18030Codec::fromUnicode(c.url).size());
        TempDir dir;
        ProfileFile ini(dir / "Ondalo.ini");
        QStringList items{QStringLiteral("http://short/1")};
        UrlHistory::add(items, c.url);
        UrlHistory::save(ini, items);
        const QStringList expected = c.kept ? QStringList{c.url, QStringLiteral("http://short/1")}
                                            : QStringList{QStringLiteral("http://short/1")};
        // The list in memory must already lack the address, so that it does not differ from what
        // the next load gives.
        EXPECT_EQ(expected, items);
        EXPECT_EQ(expected, UrlHistory::load(ini)) << "what is kept comes back whole";
    }
}

TEST(OpenUrlDialog, OkPlaysTheUrlAsTypedAndRecordsIt)
{
    TempDir dir;
    writeBytes(dir / "Ondalo.ini", "[UserUrl]\r\n0=http://first/a.ram\r\n1=http://Second/b\r\n");
    ProfileFile ini(dir / "Ondalo.ini");
    QStringList played;
    {
        // The callback stands in for the player and collects what the dialog asks to play.
        OpenUrlDialog form(nullptr, ini, [&played](const QString& url) { played << url; });
        EXPECT_EQ(QStringLiteral("指定电台位置"), form.windowTitle());
        EXPECT_TRUE(named<QLabel>(form, "urlLabel")->text().startsWith(QStringLiteral("例子(&E)：")));
        EXPECT_TRUE(named<QLabel>(form, "urlLabel")->text().endsWith(QStringLiteral(".ram")));
        // The newest address is already filled in when the dialog is created.
        EXPECT_EQ(QStringLiteral("http://first/a.ram"), named<QComboBox>(form, "urlCombo")->currentText());

        named<QComboBox>(form, "urlCombo")->setEditText(QString());
        // Called directly, without a key press; the dialog can still be used for a real address
        // afterwards.
        form.acceptUrl();
        EXPECT_TRUE(played.isEmpty()) << "an empty address does nothing";

        named<QComboBox>(form, "urlCombo")->setEditText(QStringLiteral(" http://second/B "));
        form.show();
        named<QComboBox>(form, "urlCombo")->setEditText(QStringLiteral(" http://second/B "));
        QTest::keyClick(named<QComboBox>(form, "urlCombo"), Qt::Key_Return); // Enter acts as OK
        EXPECT_FALSE(form.isVisible());
    }
    // The callback gets the address with its blanks, while the file gives it back without them.
    EXPECT_EQ(QStringList{QStringLiteral(" http://second/B ")}, played);
    EXPECT_EQ("http://second/B", ini.readString("UserUrl", "0", "")) << "a new entry (blanks differ)";
    EXPECT_EQ("http://first/a.ram", ini.readString("UserUrl", "1", ""));
}

TEST(OpenUrlDialog, CancelStillWritesTheHistory)
{
    TempDir dir;
    writeBytes(dir / "Ondalo.ini", "[UserUrl]\r\n3=http://kept\r\n");
    ProfileFile ini(dir / "Ondalo.ini");
    {
        // Fails the test if it is called at all, so cancelling must not reach the player.
        OpenUrlDialog form(nullptr, ini, [](const QString&) { FAIL() << "Cancel played something"; });
        form.show();
        form.cancel();
    }
    // The one address loaded from key 3 is first in the list, so it is written to key 0. Key 3 is
    // not emptied, unlike the spare keys of the recent stations, so the address is now in the file
    // twice.
    EXPECT_EQ("http://kept", ini.readString("UserUrl", "0", ""));
    EXPECT_EQ("http://kept", ini.readString("UserUrl", "3", "")) << "higher keys keep what they hold";
}
