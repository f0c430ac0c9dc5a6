// The help page that the build puts into the application folder: readable
// UTF-8, and a word on every command of the main window's menus.

#include "tests/player/PlayerFixture.h"

#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

const char* const HelpPage = ONDALO_APP_DIR "/ondhelp.html";

// A menu caption as a reader names the command: without its access key,
// "(&X)" at the end (also when a bracket is missing or the "&" is misplaced)
// or a "&" inside the text; "&&" stands for "&".
QString commandName(const QString& caption)
{
    // "(&K)" at the end or before an ellipsis, and the faulty forms "&K)", "(K&)".
    static const QRegularExpression accessKeySuffix(QStringLiteral("\\(?(&[^&)]|[^&(]&)\\)(?=…?$)"));
    QString name = caption;
    name.remove(accessKeySuffix);
    name.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    name.remove(QLatin1Char('&'));
    name.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return name.trimmed();
}

QByteArray readHelpPage()
{
    QFile file(QString::fromUtf8(HelpPage));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

TEST(HelpPage, CommandNamesLeaveOutTheAccessKeys)
{
    const std::pair<const char*, const char*> cases[] = {
        {"打开指定电台(&O)", "打开指定电台"},
        {"导出电台(&E)…", "导出电台…"},
        {"展开全部(E&)", "展开全部"},
        {"我要报告问题&Q)", "我要报告问题"},
        {"&Play", "Play"},
        {"R&&D(&R)", "R&D"},
        {"关于云雀星网络收音机(&A)", "关于云雀星网络收音机"},
        {"电台(1)", "电台(1)"},
    };
    for (const auto& [caption, expected] : cases)
        EXPECT_EQ(QString::fromUtf8(expected), commandName(QString::fromUtf8(caption))) << caption;
}

TEST(HelpPage, IsShippedAsUtf8Html)
{
    const QByteArray page = readHelpPage();
    ASSERT_FALSE(page.isEmpty()) << "missing or empty: " << HelpPage;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(page);
    EXPECT_FALSE(utf8.hasError()) << "not valid UTF-8";
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(page.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(text.contains(QStringLiteral("<title>云雀星网络收音机")));
    // Self-contained: nothing is fetched from elsewhere.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("(src|href)\\s*=\\s*\"(?!#)"))))
        << "links only within the page";
}

TEST(HelpPage, NamesEveryCommandOfTheMainWindowsMenus)
{
    QTextDocument document;
    document.setHtml(QString::fromUtf8(readHelpPage()));
    const QString page = document.toPlainText();
    ASSERT_FALSE(page.isEmpty());

    PlayerFixture fixture;
    MainWindow& window = fixture.start();
    QStringList commands;
    for (const QMenu* menu : window.findChildren<QMenu*>()) {
        if (!menu->title().isEmpty())
            commands << commandName(menu->title());
        for (const QAction* action : menu->actions())
            if (!action->isSeparator() && !action->menu())
                commands << commandName(action->text());
    }
    commands.removeDuplicates();
    // The file, system, help, station-tree and tray menus: 25 distinct names.
    EXPECT_GE(commands.size(), 25);
    for (const QString& command : commands) {
        EXPECT_FALSE(command.isEmpty());
        EXPECT_TRUE(page.contains(command)) << "the help page does not mention " << command.toStdString();
    }
}
