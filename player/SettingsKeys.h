#pragma once
// Sections and keys of the settings file that the player uses.

namespace Settings {
constexpr char MainForm[] = "mainForm";
constexpr char Max[] = "max";
constexpr char Left[] = "Left";
constexpr char Top[] = "Top";
constexpr char Width[] = "Width";
constexpr char Height[] = "Height";
constexpr char Other[] = "other";
constexpr char TreeSelect[] = "TreeSelect";
constexpr char LastOpen[] = "lastopen";
constexpr char UserUrl[] = "UserUrl";
constexpr char Update[] = "update";
constexpr char Ver[] = "Ver";
} // namespace Settings
