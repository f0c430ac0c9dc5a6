#include "UpdaterHandOff.h"

#include "AtomicReplace.h"
#include "ProfileBatch.h"
#include "SettingsKeys.h"
#include "Shell.h"

#include <QFile>

#include <fstream>
#include <sstream>

namespace {

bool readWholeFile(const std::filesystem::path& path, std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (!in || !(bytes << in.rdbuf()))
        return false;
    content = bytes.str();
    return !in.bad();
}

} // namespace

UpdaterHandOff::UpdaterHandOff(std::filesystem::path appDir, Shell& shell)
    : m_appDir(std::move(appDir)), m_shell(shell)
{
}

void UpdaterHandOff::installWaitingUpdater()
{
    const std::filesystem::path waiting = m_appDir / Settings::WaitingUpdaterFile;
    std::error_code error;
    if (!std::filesystem::is_regular_file(waiting, error))
        return;
    const ProfileFile settings(m_appDir / Settings::FileName);
    const std::string version = settings.readString(Settings::Update, Settings::WaitingUpdaterVersion, "");
    if (version.empty())
        return;
    // Replaced in one step: a running updater keeps its old file, and a
    // failure leaves the installed updater whole.
    std::string content;
    if (!readWholeFile(waiting, content) || !replaceFileAtomically(m_appDir / Settings::UpdaterFile, content, true))
        return;
    std::filesystem::remove(waiting, error);
    ProfileBatch versions(settings);
    versions.writeString(Settings::Update, Settings::WaitingUpdaterVersion, "");
    versions.writeString(Settings::Ver, Settings::UpdaterFile, version);
    versions.commit();
}

void UpdaterHandOff::startUpdater(const QString& mode)
{
    installWaitingUpdater();
    const std::filesystem::path program = m_appDir / Settings::UpdaterFile;
    std::error_code error;
    if (!std::filesystem::is_regular_file(program, error))
        return;
    m_shell.startProgram(QFile::decodeName(program.c_str()), mode.isEmpty() ? QStringList() : QStringList{mode});
}
