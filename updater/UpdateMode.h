#pragma once
// The job the updater was started for, chosen by its first argument.

#include <QStringList>

enum class UpdateMode {
    Upgrade, // no argument or any other text: upgrade the program files
    Online,  // "online": station data from the update server
    Import,  // "import": station data from a file the user picks
};

// arguments without the program name; the first decides, compared exactly
// (letter case included), the rest are ignored.
UpdateMode modeFromArguments(const QStringList& arguments);
