/*
 * Builds the path from XDG_CONFIG_HOME, else HOME, else the temporary folder; an empty variable
 * counts as unset, and no folder is created.
 */
#include "platform/UserConfigFolder.h"

#include <cstdlib>

std::filesystem::path userConfigFolder()
{
    std::filesystem::path base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    else
        base = std::filesystem::temp_directory_path();
    return base / "ondalo";
}
