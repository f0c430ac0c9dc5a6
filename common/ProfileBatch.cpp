#include "ProfileBatch.h"

#include <algorithm>

namespace {

bool SameAsciiName(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

ProfileBatch::ProfileBatch(ProfileFile file)
    : FFile(std::move(file))
{
}

std::string ProfileBatch::ReadString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue) const
{
    const auto pending = std::find_if(FChanges.rbegin(), FChanges.rend(), [&](const ProfileChange& change) {
        return SameAsciiName(change.Section, section) && SameAsciiName(change.Key, key);
    });
    if (pending == FChanges.rend())
        return FFile.ReadString(section, key, defaultValue);
    return pending->Value.substr(0, ProfileFile::MaxValueBytes);
}

void ProfileBatch::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    FChanges.push_back({std::string(section), std::string(key), std::string(value)});
}

void ProfileBatch::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void ProfileBatch::Commit()
{
    FFile.WriteStrings(FChanges);
    FChanges.clear();
}
