#include "ProfileBatch.h"

#include <algorithm>

namespace {

bool sameAsciiName(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

ProfileBatch::ProfileBatch(ProfileFile file)
    : m_file(std::move(file))
{
}

std::string ProfileBatch::readString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue) const
{
    const auto pending = std::find_if(m_changes.rbegin(), m_changes.rend(), [&](const ProfileChange& change) {
        return sameAsciiName(change.Section, section) && sameAsciiName(change.Key, key);
    });
    if (pending == m_changes.rend())
        return m_file.readString(section, key, defaultValue);
    return pending->value.substr(0, ProfileFile::MaxValueBytes);
}

void ProfileBatch::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    m_changes.push_back({std::string(section), std::string(key), std::string(value)});
}

void ProfileBatch::writeInteger(std::string_view section, std::string_view key, int value)
{
    writeString(section, key, std::to_string(value));
}

void ProfileBatch::commit()
{
    m_file.writeStrings(m_changes);
    m_changes.clear();
}
