#pragma once
// The settings file both programs share, its sections and keys, in one place.

namespace Settings {
constexpr char FileName[] = "Ondalo.ini";

// Player: window geometry and the selected node.
constexpr char MainForm[] = "mainForm";
constexpr char Max[] = "max";
constexpr char Left[] = "Left";
constexpr char Top[] = "Top";
constexpr char Width[] = "Width";
constexpr char Height[] = "Height";
constexpr char Other[] = "other";
constexpr char TreeSelect[] = "TreeSelect";

// Updater: the chosen server.
constexpr char Update[] = "update";
constexpr char SelectIndex[] = "SelectIndex";

// Installed versions; in it the station data's version under its file name.
constexpr char Ver[] = "Ver";
constexpr char DataVersion[] = "dtlb.dat";

// A program upgrade writes each installed file's version in Ver under the
// file's name. A newer updater is not installed by the updater itself: it
// waits in temp/update (WaitingUpdaterFile) with its version in
// Update/WaitingUpdaterVersion, for the player to install and then record
// in Ver/UpdaterFile.
constexpr char UpdaterFile[] = "update";
constexpr char WaitingUpdaterFile[] = "temp/update";
constexpr char WaitingUpdaterVersion[] = "update";
} // namespace Settings
