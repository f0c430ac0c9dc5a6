#include "player/UpdaterHandOff.h"

#include "common/ProfileBatch.h"
#include "common/SettingsKeys.h"
#include "platform/AtomicReplace.h"
#include "platform/FileErrors.h"
#include "platform/LogCategories.h"
#include "platform/Shell.h"
#include "platform/WholeFile.h"

#include <QFile>

UpdaterHandOff::UpdaterHandOff(ApplicationFolders folders, Shell& shell)
    : m_folders(std::move(folders)), m_shell(shell)
{
}

void UpdaterHandOff::installWaitingUpdater()
{
    // The system's package manager alone replaces the programs of a system install.
    if (m_folders.isSystemInstall())
        return;
    const std::filesystem::path waiting = m_folders.dataFolder / Settings::WaitingUpdaterFile;
    std::error_code error;
    if (!std::filesystem::is_regular_file(waiting, error))
        return;
    const ProfileFile settings(m_folders.dataFolder / Settings::FileName);
    const std::string version = settings.readString(Settings::Update, Settings::WaitingUpdaterVersion, "");
    if (version.empty())
        return;
    // Replaced in one step: a running updater keeps its old file, and a
    // failure leaves the installed updater whole.
    const std::filesystem::path installed = m_folders.programFolder / Settings::UpdaterFile;
    try {
        if (!replaceFileAtomically(installed, readWholeFile(waiting), true))
            throw FileCreateError(installed);
    } catch (const std::runtime_error& failure) {
        // Kept for a later try; the log says why it did not go in now.
        qCWarning(playerLog, "the waiting updater stays waiting: %s", failure.what());
        return;
    }
    std::filesystem::remove(waiting, error);
    ProfileBatch versions(settings);
    versions.writeString(Settings::Update, Settings::WaitingUpdaterVersion, "");
    versions.writeString(Settings::Ver, Settings::UpdaterFile, version);
    versions.commit();
}

void UpdaterHandOff::startUpdater(const QString& mode)
{
    installWaitingUpdater();
    const std::filesystem::path program = m_folders.programFolder / Settings::UpdaterFile;
    std::error_code error;
    if (!std::filesystem::is_regular_file(program, error))
        return;
    m_shell.startProgram(QFile::decodeName(program.c_str()), mode.isEmpty() ? QStringList() : QStringList{mode});
}
