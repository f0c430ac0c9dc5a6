#pragma once
// What the player's windows are given from outside: the application folder
// and the platform services, so tests run them in a temporary folder with
// scripted dialogs.

#include <filesystem>

class IDialogs;
class IShell;

struct PlayerServices {
    std::filesystem::path AppDir; // the folder of the running executable
    IDialogs* Dialogs = nullptr;
    IShell* Shell = nullptr;
};
