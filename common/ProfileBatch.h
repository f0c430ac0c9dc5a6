#pragma once
// Several settings written as one: reads see the pending writes, and Commit
// replaces the settings file once. The player's closing sequence writes its
// keys this way, so a kill in the middle of it leaves the old file or the new
// one, never a mix of both.

#include "ProfileFile.h"

#include <string>
#include <string_view>
#include <vector>

class ProfileBatch {
public:
    explicit ProfileBatch(ProfileFile file);

    // The pending value of section/key, or the file's (names compared as the
    // file compares them, without regard to ASCII case).
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);

    // Writes every pending change in one atomic replace; nothing when there
    // is none. Throws EIniWriteError, leaving the file as it was.
    void Commit();

private:
    ProfileFile FFile;
    std::vector<ProfileChange> FChanges;
};
