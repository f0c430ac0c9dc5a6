#pragma once
// The player's side of its updater: installs the newer updater that the
// updater downloaded for itself into temp/, and starts the updater in one of
// its modes without waiting for it.

#include "platform/ApplicationFolders.h"

#include <QString>

class Shell;

class UpdaterHandOff {
public:
    UpdaterHandOff(ApplicationFolders folders, Shell& shell);

    // Installs temp/update when the settings name its version: the copy
    // replaces the updater in one step, the waiting version is cleared and
    // becomes the installed one. A copy that cannot be read or put in place
    // leaves everything as it was for a later try, the cause in the log; a
    // refused settings write throws SettingsWriteError.
    void installWaitingUpdater();

    // Installs a waiting copy first, then starts the updater with mode as its
    // argument ("" for a program upgrade, "online", "import"); nothing when
    // there is no updater.
    void startUpdater(const QString& mode);

private:
    ApplicationFolders m_folders;
    Shell& m_shell;
};
