#pragma once
// The server's upgrade list "update.inf" and what a program upgrade does
// with it: which files are newer than the installed ones, and which names
// may be installed at all. Plain C++, no Qt, so the fuzz build can use it.
//
// The list is read line by line; each line is trimmed of blanks and control
// characters at both ends; empty lines and lines holding "[" or "]" are
// skipped; every other line is name=version, split at its first "=", both
// parts as they stand. A line without "=" is an entry with an empty name,
// which no check lets through.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct UpgradeEntry {
    std::string name;    // relative to the server folder and the application folder
    std::string version; // the server's version of the file

    friend bool operator==(const UpgradeEntry& a, const UpgradeEntry& b)
    {
        return a.name == b.name && a.version == b.version;
    }
};

// The files whose names steer how they are installed.
namespace UpgradeFile {
constexpr char Player[] = "Ondalo";    // the player program
constexpr char Updater[] = "update";   // this program: only downloaded, to temp/update
constexpr char Records[] = "dtlb.dat"; // merged record by record
constexpr char Tree[] = "dttree.dat";  // merged node by node
} // namespace UpgradeFile

std::vector<UpgradeEntry> readUpgradeList(std::string_view text);

// The installed version a file has when the settings file names none:
// a date when the server's version is a date (holds "-"), a number otherwise.
std::string defaultInstalledVersion(std::string_view serverVersion);

// Versions compare as plain strings, byte by byte as unsigned values.
bool isNewerVersion(std::string_view serverVersion, std::string_view installedVersion);

// The entries to upgrade, in list order. installedVersion(name, default)
// gives the stored version of a file, or default. When the updater itself is
// newer, it is the only entry: this run upgrades nothing else.
using InstalledVersionFn = std::function<std::string(const std::string& name, const std::string& defaultVersion)>;
std::vector<UpgradeEntry> planUpgrade(const std::vector<UpgradeEntry>& entries,
                                      const InstalledVersionFn& installedVersion);

// A name is installable when it is a plain relative path: not empty, no
// leading "/", no backslash, no control character, no empty, "." or ".."
// segment, and not inside the download folder "temp" (whose updater copy the
// player installs).
bool isPlainRelativeName(std::string_view name);

// The same, and in folder: the target folder.../name, once the folders of
// it that exist are resolved, lies inside folder, and is not itself a
// symbolic link. Never throws.
bool isSafeInstallTarget(const std::filesystem::path& folder, std::string_view name);

// The first of folder/name's own folders below folder, or folder/name
// itself, that is a symbolic link; empty when none is, or when name is no
// plain relative name. Never throws.
std::filesystem::path firstLinkOf(const std::filesystem::path& folder, std::string_view name);

// The folder of folder that downloads go into before they are installed.
inline constexpr char DownloadFolderName[] = "temp";

// Whether folder/name is a folder of its own: a directory, not a symbolic
// link, that lies inside folder once resolved. Never throws.
bool isOwnSubfolder(const std::filesystem::path& folder, std::string_view name);

// isSafeInstallTarget for the download of name into folder's download
// folder, which must be a folder of its own. Never throws.
bool isSafeDownloadTarget(const std::filesystem::path& folder, std::string_view name);

// Whether name is to be installed as a program: the two programs always,
// any other file when the file it replaces in folder is executable.
bool installsProgram(const std::filesystem::path& folder, std::string_view name);
