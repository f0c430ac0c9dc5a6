#pragma once
// Where the programs find their own files and where they keep the user's.
// The program folder holds the programs, modules, help page and the shipped
// catalogue. The data folder holds what the programs write (catalogue,
// settings, downloads): the program folder itself when it may be written
// there (a build folder, a user's own install), else the user's data folder.

#include <filesystem>
#include <string>
#include <vector>

// A file of this name in the program folder marks an install for every user
// of the machine: the data then lives with each user even where the folder
// could be written (root running the installed program).
inline constexpr char SystemInstallMarker[] = "system-install";

struct ApplicationFolders {
    std::filesystem::path programFolder;
    std::filesystem::path dataFolder;

    // The program files cannot be changed by the programs themselves.
    bool isSystemInstall() const { return programFolder != dataFolder; }

    // The folders for programs that run from programFolder.
    static ApplicationFolders locate(const std::filesystem::path& programFolder);
    // A program folder where both live, as tests and the portable layout have it.
    static ApplicationFolders portable(const std::filesystem::path& folder) { return {folder, folder}; }
};

// $XDG_DATA_HOME/ondalo, ~/.local/share/ondalo when unset; without a home
// folder, data in userTempFolder(), never a folder every user may reach.
std::filesystem::path userDataFolder();

// Makes the data folder, where it is not the program folder, the user's
// alone (makePrivateFolder); throws PrivateFolderError when it cannot be.
void makeDataFolder(const ApplicationFolders& folders);

// Makes the data folder (makeDataFolder) and its temp folder, and copies each of the shipped
// files that the data folder does not hold yet from the program folder. A
// file the user has is never replaced, and a copy cut short leaves no file
// of that name. Nothing happens when both folders are one. Throws
// PrivateFolderError for the data folder, FileCreateError naming anything
// else that could not be made.
void seedDataFolder(const ApplicationFolders& folders, const std::vector<std::string>& shippedFiles);
