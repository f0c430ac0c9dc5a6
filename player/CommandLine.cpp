/*
 * Turns the arguments into one action: show help, show the version, play a list of items, or
 * report an error. Help and version are looked for first, then each remaining argument must be a
 * stream address or an existing file, and the first that is neither refuses the whole line.
 * asksForTextOnly() answers the help-or-version question from the raw argv, and has to agree with
 * parse() on where options end.
 */
#include "player/CommandLine.h"

#include "player/services/BuildSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <cstring>

namespace {

bool isHelp(const QString& argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

bool isVersion(const QString& argument)
{
    return argument == QLatin1String("--version");
}

// "scheme:" as RFC 3986 spells it, so a path holding a colon later on is no address.
QString schemeOf(const QString& argument)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch match = scheme.match(argument);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// Compares exactly, relying on schemeOf() for lower case.
bool isStreamScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mms")
        || scheme == QLatin1String("rtsp");
}

// Items collected before the bad argument are not handed over.
CommandLine refuse(const QString& error)
{
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.error = error;
    return line;
}

} // namespace

// The arguments must come without the program's name, which would be taken for a file to play.
CommandLine CommandLine::parse(const QStringList& arguments, const QString& workingFolder)
{
    // A pass of its own lets help win over whatever stands before it, even "--version" or a file
    // that doesn't exist.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        if (isHelp(argument))
            return {Action::Help, {}, {}};
    }
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        if (isVersion(argument))
            return {Action::Version, {}, {}};
    }
    CommandLine line;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        // Only the first "--" ends the options; a second one is looked up as a file name.
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (argument.isEmpty())
            continue;
        // A lone "-" is refused too. A file named "-a.mp3" has to follow "--" or be written
        // "./-a.mp3".
        if (!optionsEnded && argument.startsWith(QLatin1Char('-')))
            return refuse(QCoreApplication::translate("CommandLine", "未知选项 %1").arg(argument));
        const QString scheme = schemeOf(argument);
        if (isStreamScheme(scheme)) {
            // "http:song" has a stream scheme but no host, so it stops here even if such a file
            // exists; "./http:song" reaches the file check.
            if (QUrl(argument).host().isEmpty())
                return refuse(QCoreApplication::translate("CommandLine", "不是电台地址：%1").arg(argument));
            line.items << argument;
            continue;
        }
        QString path = argument;
        if (scheme == QLatin1String("file")) {
            const QUrl url(argument);
            if (!url.isLocalFile() || !url.host().isEmpty())
                return refuse(QCoreApplication::translate("CommandLine", "不是本机的文件：%1").arg(argument));
            path = url.toLocalFile();
        }
        // A relative path starts from workingFolder, not from this process's current folder; an
        // absolute one ignores it.
        const QFileInfo file(QDir(workingFolder), path);
        if (!file.isFile()) {
            // A file name may hold a colon; an address of another kind is refused as one.
            if (!scheme.isEmpty() && scheme != QLatin1String("file"))
                return refuse(QCoreApplication::translate("CommandLine", "不是电台地址：%1").arg(argument));
            return refuse(QCoreApplication::translate("CommandLine", "找不到文件 %1").arg(argument));
        }
        // From /home/u, "../a.mp3" becomes "/home/a.mp3", so the item no longer depends on any
        // working folder.
        line.items << QDir::cleanPath(file.absoluteFilePath());
    }
    return line;
}

bool CommandLine::asksForTextOnly(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        // Stops where parse() stops looking, so a file named "--help" after "--" doesn't count.
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (isHelp(argument) || isVersion(argument))
            return true;
    }
    return false;
}

QString CommandLine::usage()
{
    return QCoreApplication::translate("CommandLine", "用法：ondalo [选项] [地址或文件]...\n"
                     "播放网络电台的地址（http、https、mms、rtsp）、播放列表文件\n"
                     "（.pls、.m3u、.m3u8、.xspf、.asx、.ram）或本机的音频文件；\n"
                     "播放器已在运行时，交给它播放并显示它的窗口。\n"
                     "\n"
                     "  -h, --help     显示本说明后退出\n"
                     "      --version  显示版本后退出\n");
}

QString CommandLine::version()
{
    // The number goes in after translation, so a translated text has to keep its %1.
    return QCoreApplication::translate("CommandLine", "云雀星网络收音机 %1\n").arg(QString::fromLatin1(BuildSettings::Version));
}
