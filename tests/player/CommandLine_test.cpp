/*
 * Checks how a list of arguments turns into an action, the items to open and an error text. The
 * fixture makes a few real files with awkward names in a temporary folder, and its parse() hands
 * that folder over as the place relative names start from. The last test needs no files: it looks
 * at the raw argv, before any Qt argument list exists.
 */
#include "player/CommandLine.h"

#include "player/services/BuildSettings.h"

#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;

// Holds the folder and files that the parser is asked to find; gtest makes a new one for each
// TEST_F.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(folder / "lists");
        // The names are chosen to trip a parser: a space with Chinese characters, a colon that
        // could pass for the end of a scheme, and a leading dash that looks like an option.
        for (const char* name : {"lists/晚间 电台.pls", "a:b.m3u", "-dash.ogg"})
            writeBytes(folder / name, "x");
    }
    // The absolute path as a QString, decoded the way Qt decodes file names, to compare with the
    // items.
    QString path(const char* name) const { return QFile::decodeName((folder / name).c_str()); }
    CommandLine parse(const QStringList& arguments) const
    {
        return CommandLine::parse(arguments, QFile::decodeName(folder.path().c_str()));
    }

    TempDir folder;
};

} // namespace

TEST_F(CommandLineTest, AddressesAndFilesBecomeWhatThePlayerOpens)
{
    struct Case {
        QStringList arguments;
        QStringList items;
    };
    const Case cases[] = {
        {{}, {}},
        {{QStringLiteral("http://radio.example/live.pls")}, {QStringLiteral("http://radio.example/live.pls")}},
        {{QStringLiteral("MMS://Radio.example/live"), QStringLiteral("rtsp://r.example:554/a"),
          QStringLiteral("https://r.example/x?a=1&b=%20")},
         {QStringLiteral("MMS://Radio.example/live"), QStringLiteral("rtsp://r.example:554/a"),
          QStringLiteral("https://r.example/x?a=1&b=%20")}},
        // Relative to where the user is, as a shell gives them.
        {{QStringLiteral("lists/晚间 电台.pls")}, {path("lists/晚间 电台.pls")}},
        {{QStringLiteral("lists/../a:b.m3u")}, {path("a:b.m3u")}},
        // A file manager hands over file URIs.
        {{QUrl::fromLocalFile(path("lists/晚间 电台.pls")).toString(QUrl::FullyEncoded)}, {path("lists/晚间 电台.pls")}},
        // After "--" a name starting with a dash is a file.
        {{QStringLiteral("--"), QStringLiteral("-dash.ogg")}, {path("-dash.ogg")}},
        {{QString(), QStringLiteral("http://r.example/")}, {QStringLiteral("http://r.example/")}},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.arguments);
        EXPECT_EQ(Action::Run, line.action) << c.arguments.join(QLatin1Char(' ')).toStdString() << line.error.toStdString();
        EXPECT_EQ(c.items, line.items) << c.arguments.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(CommandLineTest, HelpAndVersionWinOverAnythingElse)
{
    struct Case {
        QStringList arguments;
        Action action;
    };
    // Help beats version even when it comes second, and both beat an unknown option before them.
    // After "--" neither is an option any more.
    const Case cases[] = {
        {{QStringLiteral("--help")}, Action::Help},
        {{QStringLiteral("http://r.example/"), QStringLiteral("-h")}, Action::Help},
        {{QStringLiteral("--bogus"), QStringLiteral("--version")}, Action::Version},
        {{QStringLiteral("--version"), QStringLiteral("--help")}, Action::Help},
        {{QStringLiteral("--"), QStringLiteral("--help")}, Action::Error}, // a file named --help, missing
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.action, parse(c.arguments).action) << c.arguments.join(QLatin1Char(' ')).toStdString();
}

TEST_F(CommandLineTest, WhatCannotBePlayedIsRefusedNamingIt)
{
    struct Case {
        QString argument;
        QString error;
    };
    const Case cases[] = {
        {QStringLiteral("--bogus"), QStringLiteral("未知选项 --bogus")},
        {QStringLiteral("-x"), QStringLiteral("未知选项 -x")},
        {QStringLiteral("missing.pls"), QStringLiteral("找不到文件 missing.pls")},
        {QStringLiteral("lists"), QStringLiteral("找不到文件 lists")}, // a folder
        {QStringLiteral("ftp://r.example/a.mp3"), QStringLiteral("不是电台地址：ftp://r.example/a.mp3")},
        {QStringLiteral("http:///nohost"), QStringLiteral("不是电台地址：http:///nohost")},
        {QStringLiteral("file://elsewhere/a.pls"), QStringLiteral("不是本机的文件：file://elsewhere/a.pls")},
    };
    // A good address goes first each time, so an empty item list shows that one bad argument
    // discards the good one as well.
    for (const Case& c : cases) {
        const CommandLine line = parse({QStringLiteral("http://r.example/"), c.argument});
        EXPECT_EQ(Action::Error, line.action) << c.argument.toStdString();
        EXPECT_EQ(c.error, line.error);
        EXPECT_TRUE(line.items.isEmpty()) << "nothing half done";
    }
}

TEST(CommandLine, OnlyHelpAndVersionAreAnsweredWithoutADisplay)
{
    struct Case {
        std::vector<const char*> argv;
        bool textOnly;
    };
    // "--" hides --help here too, matching what parse() makes of it, and an option meant for Qt
    // such as -platform is not a request for text.
    const Case cases[] = {
        {{"Ondalo"}, false},
        {{"Ondalo", "--help"}, true},
        {{"Ondalo", "a.pls", "--version"}, true},
        {{"Ondalo", "--", "--help"}, false},
        {{"Ondalo", "-platform", "offscreen"}, false},
    };
    // The count is passed with the array, as main() gets them; the array has no null pointer at
    // its end.
    for (const Case& c : cases)
        EXPECT_EQ(c.textOnly, CommandLine::asksForTextOnly(static_cast<int>(c.argv.size()), c.argv.data()))
            << c.argv.back();
    EXPECT_TRUE(CommandLine::usage().contains(QStringLiteral("--version")));
    EXPECT_TRUE(CommandLine::version().contains(QString::fromLatin1(BuildSettings::Version)));
}
