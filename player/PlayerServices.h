#pragma once
// What the player's windows are given from outside: the application folder
// and the platform services, so tests run them in a temporary folder with
// scripted dialogs.

#include "platform/ApplicationFolders.h"

#include <filesystem>

class Dialogs;
class NetworkServices;
class PlayerFactory;
class RegistryStore;
class Shell;
class WaveVolume;

struct PlayerServices {
    std::filesystem::path appDir;  // the folder of the running executable
    std::filesystem::path dataDir; // where the user's files live; empty: appDir
    Dialogs* dialogs = nullptr;
    Shell* shell = nullptr;
    PlayerFactory* players = nullptr; // the media engine of each play type
    WaveVolume* volume = nullptr;      // the process's output level
    RegistryStore* registry = nullptr; // the player components' preferences (proxy)
    NetworkServices* network = nullptr; // the directory and single requests

    ApplicationFolders folders() const { return {appDir, dataDir.empty() ? appDir : dataDir}; }
};
