/*
 * Queues setting changes in call order in one vector; reads search it before the file, and commit
 * hands it over in a single call.
 */
#include "common/ProfileBatch.h"

#include "platform/text/AsciiText.h"

#include <algorithm>

namespace {

constexpr auto sameAsciiName = AsciiText::equalsIgnoringCase;

} // namespace

ProfileBatch::ProfileBatch(ProfileFile file)
    : m_file(std::move(file))
{
}

std::string ProfileBatch::readString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue) const
{
    // Searched from the newest change back, so after writing 1 and then 2 to a key, a read gives
    // 2.
    const auto pending = std::find_if(m_changes.rbegin(), m_changes.rend(), [&](const ProfileChange& change) {
        return sameAsciiName(change.section, section) && sameAsciiName(change.key, key);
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
    // Reached only when the write did not throw, so a failed commit keeps the changes for another
    // try.
    m_changes.clear();
}
