#pragma once
// What the player's windows are given from outside: the application folder
// and the platform services, so tests run them in a temporary folder with
// scripted dialogs.

#include <filesystem>

class IDialogs;
class IPlayerFactory;
class IShell;
class WaveVolume;

struct PlayerServices {
    std::filesystem::path AppDir; // the folder of the running executable
    IDialogs* Dialogs = nullptr;
    IShell* Shell = nullptr;
    IPlayerFactory* Players = nullptr; // the two player components
    WaveVolume* Volume = nullptr;      // the process's output level
};
