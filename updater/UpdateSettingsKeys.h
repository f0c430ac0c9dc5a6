#pragma once
// Sections and keys of the settings file (Ondalo.ini) that the updater uses.

namespace UpdateSettings {
constexpr char FileName[] = "Ondalo.ini";
constexpr char Update[] = "update";
constexpr char SelectIndex[] = "SelectIndex";
constexpr char Ver[] = "Ver";
} // namespace UpdateSettings
