/*
 * Picks the config folder from the environment and makes it beforehand only in the fallback case.
 */
#include "platform/UserConfigFolder.h"

#include "platform/PrivateFolder.h"

#include <cstdlib>

std::filesystem::path userConfigFolder()
{
    // A variable that is set but empty counts as unset, here and for HOME.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::filesystem::path(config) / "ondalo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "ondalo";
    return userTempFolder() / "config";
}

void makeFallbackConfigFolder()
{
    if (const std::filesystem::path folder = userConfigFolder(); folder.parent_path() == userTempFolder())
        makePrivateFolder(folder);
}
