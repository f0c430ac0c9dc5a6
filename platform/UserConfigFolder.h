#pragma once
// Where the player keeps what belongs to the user rather than to the
// application folder: $XDG_CONFIG_HOME/ondalo, ~/.config/ondalo when unset;
// without a home folder, config in userTempFolder(), never a folder every
// user may reach.

#include <filesystem>

std::filesystem::path userConfigFolder();

// Makes the folder the user's alone (makePrivateFolder) where it is that
// fallback, so that nothing another user put there is read; elsewhere it is
// made as its files are written. Throws PrivateFolderError.
void makeFallbackConfigFolder();
