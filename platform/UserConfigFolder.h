#pragma once
// Where the player keeps what belongs to the user rather than to the
// application folder: $XDG_CONFIG_HOME/ondalo, ~/.config/ondalo when unset.

#include <filesystem>

std::filesystem::path userConfigFolder();
