#include "common/stationdata/RecordNameIndex.h"

#include <vector>

RecordNameIndex::RecordNameIndex(StationRecordFile& records)
    : m_records(records)
{
    m_first.reserve(static_cast<std::size_t>(records.recordCount()));
    update();
}

std::optional<std::int64_t> RecordNameIndex::find(std::string_view name) const
{
    const std::string field = StationRecordFile::nameField(name);
    if (field.empty())
        return std::nullopt;
    const auto found = m_first.find(field);
    if (found == m_first.end())
        return std::nullopt;
    return found->second;
}

void RecordNameIndex::update()
{
    // A file that ends in part of a record gets its next record across that
    // part: whole records are counted from the start, as findByName reads them.
    const std::int64_t count = m_records.recordCount();
    if (count <= m_indexed)
        return;
    std::vector<std::string> fields = m_records.readNameFields(m_indexed, count - m_indexed);
    for (std::string& field : fields) {
        if (!field.empty())
            m_first.try_emplace(std::move(field), m_indexed); // an earlier record of the name stays
        ++m_indexed;
    }
}

void RecordNameIndex::appended(const StationRecord& rec)
{
    // Appended right after the records indexed so far, or the file changed
    // otherwise: then read what is new.
    if (m_records.recordCount() != m_indexed + 1) {
        update();
        return;
    }
    std::string field = packRecord(rec).substr(0, static_cast<std::size_t>(RecordLayout::NameCapacity) + 1);
    const auto length = static_cast<unsigned char>(field[0]);
    field.resize(length + 1u);
    m_first.try_emplace(std::move(field), m_indexed);
    ++m_indexed;
}
