#pragma once
// Several settings written as one: reads see the pending writes, and Commit
// replaces the settings file once. The player's closing sequence writes its
// keys this way, so a kill in the middle of it leaves the old file or the new
// one, never a mix of both.

#include "common/ProfileFile.h"

#include <string>
#include <string_view>
#include <vector>

class ProfileBatch {
public:
    explicit ProfileBatch(ProfileFile file);

    // The pending value of section/key, or the file's (names compared as the
    // file compares them, without regard to ASCII case).
    std::string readString(std::string_view section, std::string_view key, std::string_view defaultValue) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);

    // Writes every pending change in one atomic replace; nothing when there
    // is none. Throws SettingsWriteError, leaving the file as it was.
    void commit();

private:
    ProfileFile m_file;
    std::vector<ProfileChange> m_changes;
};
