#include "RecordNameIndex.h"

#include <vector>

RecordNameIndex::RecordNameIndex(TRadioInfoStream& records)
    : FRecords(records)
{
    FFirst.reserve(static_cast<std::size_t>(records.RecordCount()));
    Update();
}

std::optional<std::int64_t> RecordNameIndex::Find(std::string_view name) const
{
    const std::string field = TRadioInfoStream::NameField(name);
    if (field.empty())
        return std::nullopt;
    const auto found = FFirst.find(field);
    if (found == FFirst.end())
        return std::nullopt;
    return found->second;
}

void RecordNameIndex::Update()
{
    // A file that ends in part of a record gets its next record across that
    // part: whole records are counted from the start, as FindByName reads them.
    const std::int64_t count = FRecords.RecordCount();
    if (count <= FIndexed)
        return;
    std::vector<std::string> fields = FRecords.ReadNameFields(FIndexed, count - FIndexed);
    for (std::string& field : fields) {
        if (!field.empty())
            FFirst.try_emplace(std::move(field), FIndexed); // an earlier record of the name stays
        ++FIndexed;
    }
}

void RecordNameIndex::Appended(const TRadioInfo& rec)
{
    const std::int64_t step = FRecords.RecordSize();
    if (FRecords.Position() != (FIndexed + 1) * step) {
        Update();
        return;
    }
    std::string field = PackRecord(rec).substr(0, static_cast<std::size_t>(RecordLayout::NameCapacity) + 1);
    const auto length = static_cast<unsigned char>(field[0]);
    field.resize(length + 1u);
    FFirst.try_emplace(std::move(field), FIndexed);
    ++FIndexed;
}
