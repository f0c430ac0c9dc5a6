#pragma once
// What the player is asked to do by its arguments: play stream addresses or
// local files, or print its help or version. A start without arguments just
// opens the window.

#include <QString>
#include <QStringList>

struct CommandLine {
    enum class Action { Run, Help, Version, Error };

    Action action = Action::Run;
    // Stream addresses as given and local files as absolute paths, in order.
    QStringList items;
    // Why the arguments were refused (Action::Error).
    QString error;

    // arguments without the program's name; relative paths are taken from
    // workingFolder. --help and --version win over anything else.
    static CommandLine parse(const QStringList& arguments, const QString& workingFolder);
    // True when the arguments ask for help or the version: those need no
    // display, so they are answered before any window system is reached.
    static bool asksForTextOnly(int argc, const char* const* argv);

    static QString usage();
    static QString version();
};
