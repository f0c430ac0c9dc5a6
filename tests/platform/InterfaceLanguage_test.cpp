// The interface language: which one the environment chooses, and what each
// choice installs: our texts in English, or as written with Qt's own in Chinese.

#include "common/ProfileFile.h"
#include "platform/http/HttpGetOnce.h"
#include "platform/ApplicationFolders.h"
#include "platform/ErrorTexts.h"
#include "platform/FileErrors.h"
#include "platform/InterfaceLanguage.h"
#include "platform/registry/RegistryStore.h"
#include "player/MainWindow.h"
#include "player/playback/OpenUrlDialog.h"
#include "player/playback/StatusTexts.h"
#include "player/services/about/AboutDialog.h"
#include "player/services/feedback/ProblemReportDialog.h"
#include "player/services/feedback/StationRecommendationDialog.h"
#include "player/services/proxy/ProxyDialog.h"
#include "tests/player/EveryDialog.h"
#include "tests/player/PlayerFixture.h"
#include "tests/support/AccessKeys.h"
#include "tests/support/AccessibleNames.h"
#include "tests/support/NamedChild.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/TempDir.h"
#include "updater/SizeText.h"
#include "updater/UpdaterWindow.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

using Choice = InterfaceLanguage::Choice;

// The rule the desktop entry's and the metainfo's names follow too: Chinese
// for a Chinese locale, English for any other and for C.
TEST(InterfaceLanguage, ChineseOnlyWhereTheLocaleNamesChinese)
{
    // An empty string stands for a variable that is not set. In the row with LC_ALL=C, for
    // example, LC_ALL decides for English although LC_MESSAGES and LANG both name Chinese. In the
    // row de_DE:zh_CN the first entry decides alone: the Chinese one behind it is no fallback, and
    // the result is English.
    const struct {
        InterfaceLanguage::Environment environment; // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        Choice expected;
    } cases[] = {
        {{"", "", "", "zh_CN.UTF-8"}, Choice::Chinese},
        {{"", "", "", "zh_TW.UTF-8"}, Choice::Chinese}, // the one Chinese there is
        {{"", "", "", "zh_HK"}, Choice::Chinese},
        {{"", "", "", "zh"}, Choice::Chinese},
        {{"", "", "", "en_US.UTF-8"}, Choice::English},
        {{"", "", "", "de_DE.UTF-8"}, Choice::English},
        {{"", "", "", "ja_JP.UTF-8"}, Choice::English},
        {{"", "", "", "C.UTF-8"}, Choice::English},
        {{"", "", "", "C"}, Choice::English},
        {{"", "", "", "POSIX"}, Choice::English},
        {{"", "", "", ""}, Choice::English},
        {{"", "", "", "zhx_CN"}, Choice::English}, // not a prefix match
        {{"", "", "", "chinese"}, Choice::English},
        // LANGUAGE comes first, its first entry that is not empty.
        {{"en_GB:zh_CN", "", "", "zh_CN.UTF-8"}, Choice::English},
        {{"zh_CN:en", "", "", "en_US"}, Choice::Chinese},
        {{":zh_TW", "", "", "de_DE.UTF-8"}, Choice::Chinese},
        {{"de_DE:zh_CN", "", "", "zh_CN.UTF-8"}, Choice::English},
        {{"zh_CN", "", "", "C"}, Choice::Chinese},
        // Then the first of LC_ALL, LC_MESSAGES and LANG that is set.
        {{"", "zh_CN.UTF-8", "en_US.UTF-8", "en_US.UTF-8"}, Choice::Chinese},
        {{"", "C", "zh_CN.UTF-8", "zh_CN.UTF-8"}, Choice::English},
        {{"", "", "zh_CN.UTF-8", "de_DE.UTF-8"}, Choice::Chinese},
        {{"", "", "de_DE.UTF-8", "zh_CN.UTF-8"}, Choice::English},
    };
    // The message prints all four variables, because the rows have no names and a failure could
    // not be told apart otherwise.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, InterfaceLanguage::choose(c.environment))
            << "LANGUAGE=" << c.environment.language.constData() << " LC_ALL=" << c.environment.lcAll.constData()
            << " LC_MESSAGES=" << c.environment.lcMessages.constData() << " LANG=" << c.environment.lang.constData();
}

// Chinese is the language the texts are written in: each comes out byte for
// byte as written. English keeps the placeholders' values in their places.
TEST(InterfaceLanguage, TextsComeInTheChosenLanguage)
{
    // Each text is a function and not a finished string: it has to be made while the chosen
    // language is installed, and the same row is used once for each language. The expected texts
    // are UTF-8.
    const struct {
        const char* what;
        std::function<QString()> text;
        const char* chinese;
        const char* english;
    } cases[] = {
        {"playing", [] { return StatusText::playing(); }, "正在播放", "Playing"},
        {"stopped", [] { return StatusText::stopped(); }, "已停止", "Stopped"},
        {"reconnecting", [] { return StatusText::reconnecting(); }, "正在重新连接...", "Reconnecting..."},
        {"buffering", [] { return StatusText::buffering(42); }, "正在缓冲(42%)", "Buffering (42%)"},
        {"size", [] { return transferSizeText(1024, 2048); }, "1.0Kb(共2.0Kb)", "1.0Kb (of 2.0Kb)"},
        {"tray hint",
         [] {
             // Station and group names are data, not interface texts, so they stay Chinese in the
             // English hint. Only the brackets and spacing around them change.
             return nowPlayingTexts(QStringLiteral("云雀星"), QStringLiteral("电台"), false, QStringLiteral("Blue"))
                 .trayHint;
         },
         "云雀星  【电台 – Blue】", "云雀星  [电台 – Blue]"},
        // Messages made without Qt, translated by their form for the error box.
        {"open error", [] { return translatedErrorText(QString::fromUtf8(FileOpenError("/tmp/a b.dat").what())); },
         "不能打开文件 /tmp/a b.dat", "Cannot open the file /tmp/a b.dat"},
        {"write error", [] { return translatedErrorText(QString::fromUtf8(FileWriteError("/tmp/写 1").what())); },
         "写 /tmp/写 1 失败", "Writing /tmp/写 1 failed"},
        {"full disk", [] { return translatedErrorText(QString::fromUtf8(FileCreateError("/d/dtlb.dat", ENOSPC).what())); },
         "不能创建文件 /d/dtlb.dat：磁盘已满", "Cannot create the file /d/dtlb.dat: the disk is full"},
        {"quota", [] { return translatedErrorText(QString::fromUtf8(FileWriteError("/d/dtlb.dat", EDQUOT).what())); },
         "写 /d/dtlb.dat 失败：磁盘已满", "Writing /d/dtlb.dat failed: the disk is full"},
        {"other cause", [] { return translatedErrorText(QString::fromUtf8(FileCreateError("/d/dtlb.dat", EACCES).what())); },
         "不能创建文件 /d/dtlb.dat", "Cannot create the file /d/dtlb.dat"},
        {"other error", [] { return translatedErrorText(QStringLiteral("不能打开文件")); }, "不能打开文件",
         "不能打开文件"},
    };
    for (const Choice choice : {Choice::Chinese, Choice::English}) {
        // The language object lives for one pass of the loop, so the Chinese one is gone before
        // the English one is created.
        InterfaceLanguage language(choice);
        for (const auto& c : cases)
            EXPECT_EQ(QString::fromUtf8(choice == Choice::Chinese ? c.chinese : c.english), c.text()) << c.what;
    }
}

// Qt's own texts (standard buttons, file dialogs) follow the interface.
TEST(InterfaceLanguage, QtOwnTextsStayEnglishInEnglish)
{
    {
        // The blocks keep the two languages apart: this one is destroyed before the Chinese one is
        // made.
        InterfaceLanguage english(Choice::English);
        // translate() returns its source text when no translator knows it, so plain English here
        // means that no Chinese catalogue answers for Qt's context.
        EXPECT_EQ(QStringLiteral("Cancel"), QCoreApplication::translate("QPlatformTheme", "Cancel"));
    }
    {
        InterfaceLanguage chinese(Choice::Chinese);
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        // An unchanged text cannot be told from a missing catalogue, so the test is skipped and
        // does not fail on a machine without Qt's translations. The English half has been checked
        // by then.
        if (cancel == QStringLiteral("Cancel"))
            GTEST_SKIP() << "Qt's Chinese translations are not installed";
        EXPECT_EQ(QStringLiteral("取消"), cancel);
    }
}

TEST(InterfaceLanguage, WindowOpensInEnglish)
{
    // The language comes before the dialog, because the texts are looked up as the dialog is
    // built. Being declared first, it also outlives the dialog.
    InterfaceLanguage english(Choice::English);
    TempDir folder;
    // The profile lies in a temporary folder, so the user's own settings are neither read nor
    // written. The callback is empty, as the dialog is never accepted here.
    OpenUrlDialog dialog(nullptr, ProfileFile(folder / "Ondalo.ini"), [](const QString&) {});
    EXPECT_EQ(QStringLiteral("Open Address"), dialog.windowTitle());
    // Labels are compared with their ampersand, which marks the access key; moving it to another
    // letter breaks this expectation.
    EXPECT_EQ(QStringLiteral("&Example: http://www.ondalo.cn/live/ondalo.ram"), named<QLabel>(dialog, "urlLabel")->text());
    EXPECT_EQ(QStringLiteral("OK"), named<QPushButton>(dialog, "okButton")->text());
    EXPECT_EQ(QStringLiteral("Cancel"), named<QPushButton>(dialog, "cancelButton")->text());
}

TEST(InterfaceLanguage, MainWindowOpensInEnglish)
{
    InterfaceLanguage english(Choice::English);
    // Declared after the language, so the whole player is built and torn down while English is
    // installed.
    PlayerFixture player;
    MainWindow& window = player.start();
    EXPECT_EQ(QStringLiteral("Ondalo Internet Radio"), window.windowTitle());
    QStringList menus;
    for (const QAction* menu : window.menuBar()->actions())
        menus << menu->text();
    // The complete list is compared, so a menu that is added, removed or moved has to be entered
    // here too. The next step relies on File being the first.
    EXPECT_EQ((QStringList{QStringLiteral("&File"), QStringLiteral("&System"), QStringLiteral("&Help")}), menus);
    QStringList fileMenu;
    for (const QAction* item : window.menuBar()->actions().constFirst()->menu()->actions())
        fileMenu << item->text();
    // Unlike the menu bar, the File menu is only searched for two items, so others can be added
    // without touching this test. On failure the message shows the items that were found.
    EXPECT_TRUE(fileMenu.contains(QStringLiteral("&Open Address..."))) << fileMenu.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(fileMenu.contains(QStringLiteral("E&xit"))) << fileMenu.join(QLatin1Char('|')).toStdString();
}


// Two items with one key in the same menu make the key ambiguous, and a key that is free in
// Chinese may clash in English, so each language is checked on its own.
TEST(InterfaceLanguage, EveryMenuItemHasAnAccessKeyOfItsOwnInBothLanguages)
{
    for (const Choice choice : {Choice::Chinese, Choice::English}) {
        SCOPED_TRACE(choice == Choice::English ? "English" : "Chinese");
        InterfaceLanguage language(choice);
        PlayerFixture player;
        // Written before start(), so that the window is built with two lastopen entries in its
        // profile.
        player.writeFile("Ondalo.ini", QStringLiteral("[lastopen]\r\n1=甲台\r\n2=乙台\r\n"));
        MainWindow& window = player.start();
        // The bar's titles are one group and each menu below is another. A key has to be unique
        // only within its group: F for File does not stop an item inside a menu from using F.
        QStringList faults = menuAccessKeyFaults(QStringLiteral("menu bar"), window.menuBar()->actions());
        for (const QAction* menu : window.menuBar()->actions())
            faults += menuAccessKeyFaults(menu->text(), menu->menu()->actions());
        // These two menus do not hang from the menu bar, so the loop above misses them. They are
        // found by object name, and a renamed one stops the test here and does not slip through
        // unchecked.
        for (const char* name : {"treeMenu", "trayMenu"}) {
            const QMenu* menu = window.findChild<QMenu*>(QLatin1String(name));
            ASSERT_NE(nullptr, menu) << name;
            faults += menuAccessKeyFaults(QLatin1String(name), menu->actions());
        }
        // Faults are gathered over all menus and reported together, so one run shows every clash
        // in a language.
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// Every dialog of both programs, and the updater in each of its modes: a key
// on each button and each field's label, none twice, in both languages.
TEST(InterfaceLanguage, EveryDialogControlHasAnAccessKeyOfItsOwnInBothLanguages)
{
    for (const Choice choice : {Choice::Chinese, Choice::English}) {
        SCOPED_TRACE(choice == Choice::English ? "English" : "Chinese");
        // No language is installed here: the choice is handed to faultsInEveryDialog, and the
        // check runs on each dialog it passes in.
        const QStringList faults = faultsInEveryDialog(choice, [](QWidget& dialog) {
            // The two labels are looked up inside the callback, so they come in the language in
            // force while the dialog is open. Taken outside the callback, they could be in another
            // language and match no button.
            const QStringList keyless{QCoreApplication::translate("GroupNameDialog", "确定"),
                                      QCoreApplication::translate("GroupNameDialog", "取消")};
            return windowAccessKeyFaults(dialog, keyless);
        });
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// Every field, choice, list and table of the player's dialogs has a name
// of its own, its label's where a label leads to it, in both languages.
TEST(InterfaceLanguage, ScreenReadersHearTheDialogFieldsByTheirNames)
{
    // These are object names, which do not change with the language as window titles do. A dialog
    // that is to be checked as well has to be added here.
    const QStringList checked{QStringLiteral("directoryWindow"), QStringLiteral("openUrlDialog"),
                              QStringLiteral("stationEditor"), QStringLiteral("groupNameDialog"),
                              QStringLiteral("proxyDialog")};
    for (const Choice choice : {Choice::Chinese, Choice::English}) {
        SCOPED_TRACE(choice == Choice::English ? "English" : "Chinese");
        QStringList seen;
        const QStringList faults = faultsInEveryDialog(choice, [&](QWidget& dialog) {
            // A dialog outside the list reports no faults and is not counted as seen.
            if (!checked.contains(dialog.objectName()))
                return QStringList();
            seen << dialog.objectName();
            return accessibleNameFaults(dialog);
        });
        // Without this count, a dialog that was renamed or no longer opened would pass silently,
        // since it yields no faults. Each of the five has to turn up exactly once per language; a
        // second visit would break the count as well.
        EXPECT_EQ(checked.size(), seen.size()) << seen.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(InterfaceLanguage, ScreenReadersHearTheMainWindowsPartsInTheInterfaceLanguage)
{
    // These parts are found by object name, and each needs a name in both languages for a screen
    // reader to announce.
    const struct {
        const char* object;
        const char* chinese;
        const char* english;
    } parts[] = {
        {"stationTree", "电台列表", "Stations"}, {"volumeSlider", "音量", "Volume"}, {"bannerPanel", "横幅", "Banner"},
        {"stateLabel", "播放状态", "Playback state"}, {"positionLabel", "播放时间", "Playing time"},
        {"bitRateLabel", "码率", "Bit rate"},
    };
    for (const Choice choice : {Choice::Chinese, Choice::English}) {
        InterfaceLanguage language(choice);
        PlayerFixture player;
        MainWindow& window = player.start();
        // Shown first, so the parts are questioned as they are in a window on the screen.
        window.show();
        for (const auto& part : parts) {
            // A failed ASSERT below ends the whole test, and this trace tells at which part it
            // happened.
            SCOPED_TRACE(part.object);
            QWidget* widget = window.findChild<QWidget*>(QLatin1String(part.object));
            ASSERT_NE(nullptr, widget);
            // Qt keeps ownership of the interface it returns, so it must not be deleted here.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(nullptr, accessible);
            EXPECT_EQ(QString::fromUtf8(choice == Choice::English ? part.english : part.chinese),
                      accessible->text(QAccessible::Name));
        }
    }
}
