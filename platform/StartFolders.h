#pragma once
// The first step of both programs: where their files are, once the folders
// that hold the user's files are known to be the user's alone.

#include "platform/ApplicationFolders.h"

#include <optional>

class Dialogs;

// The folders for the running program (ApplicationFolders::locate), with the
// data folder made (makeDataFolder). Nothing, after an error box that names
// the folder and says why, when a folder for the user's files cannot be the
// user's: the program then ends before it reads or writes anything there.
std::optional<ApplicationFolders> startFolders(Dialogs& dialogs);
