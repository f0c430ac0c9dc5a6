#pragma once
// Sections and keys of the settings file (Ondalo.ini) that the updater uses.

namespace UpdateSettings {
constexpr char FileName[] = "Ondalo.ini";
constexpr char Update[] = "update";
constexpr char SelectIndex[] = "SelectIndex";
constexpr char Ver[] = "Ver";
// In section Ver: the installed station data's version.
constexpr char DataVersion[] = "dtlb.dat";
} // namespace UpdateSettings
