#pragma once
// Where the player keeps what belongs to the user rather than to the
// application folder: $XDG_CONFIG_HOME/ondalo, ~/.config/ondalo when unset;
// without a home folder, config in privateTempFolder(), never a folder every
// user may reach. Throws PrivateFolderError when that one is not the user's.

#include <filesystem>

std::filesystem::path userConfigFolder();
