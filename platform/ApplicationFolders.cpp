/*
 * Picks the folder the programs run from and the one they write to, then fills the second from the
 * first. locate settles both paths, and whether they differ steers the rest: makeDataFolder and
 * seedDataFolder do nothing when they are equal.
 */
#include "platform/ApplicationFolders.h"

#include "platform/AtomicReplace.h"
#include "platform/FileErrors.h"
#include "platform/PrivateFolder.h"
#include "platform/WholeFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

bool mayWriteIn(const fs::path& folder)
{
    // Creating a file in a folder takes search permission as well as write permission.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Written under a temporary name, then linked to its own name, which fails
// rather than replaces when the user made that file meanwhile.
void copyWithoutReplacing(const fs::path& from, const fs::path& to)
{
    const std::string content = readWholeFile(from);
    // Beside the target, since a hard link cannot cross file systems; the process id keeps two
    // programs seeding at once apart.
    const fs::path work = to.string() + std::string(SaveFileMarker) + "seed" + std::to_string(::getpid());
    {
        std::ofstream out(work, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            fs::remove(work, ignored);
            throw FileCreateError(to);
        }
    }
    const int linked = ::link(work.c_str(), to.c_str());
    // Saved at once, because the remove below may change errno.
    const int linkError = errno;
    std::error_code ignored;
    fs::remove(work, ignored);
    if (linked != 0 && linkError != EEXIST)
        throw FileCreateError(to);
}

} // namespace

ApplicationFolders ApplicationFolders::locate(const fs::path& programFolder)
{
    std::error_code error;
    const bool marked = fs::exists(programFolder / SystemInstallMarker, error);
    if (!marked && mayWriteIn(programFolder))
        return portable(programFolder);
    return {programFolder, userDataFolder()};
}

fs::path userDataFolder()
{
    // A relative value is passed over: with XDG_DATA_HOME=data the choice falls to HOME.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return fs::path(data) / "ondalo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "ondalo";
    return userTempFolder() / "data";
}

void makeDataFolder(const ApplicationFolders& folders)
{
    if (folders.isSystemInstall())
        makePrivateFolder(folders.dataFolder);
}

void seedDataFolder(const ApplicationFolders& folders, const std::vector<std::string>& shippedFiles)
{
    if (!folders.isSystemInstall())
        return;
    // Must come first: create_directories below would otherwise make the data folder itself, with
    // default permissions.
    makeDataFolder(folders);
    std::error_code error;
    fs::create_directories(folders.dataFolder / "temp", error);
    if (!fs::is_directory(folders.dataFolder / "temp", error))
        throw FileCreateError(folders.dataFolder / "temp");
    removeStaleSaveFiles(folders.dataFolder);
    for (const std::string& name : shippedFiles) {
        const fs::path target = folders.dataFolder / name;
        const fs::path shipped = folders.programFolder / name;
        // symlink_status does not follow links, so even a dangling link counts as the user's file
        // and stays. A name the program folder lacks is skipped without an error.
        if (fs::exists(fs::symlink_status(target, error)) || !fs::is_regular_file(shipped, error))
            continue;
        copyWithoutReplacing(shipped, target);
    }
}
