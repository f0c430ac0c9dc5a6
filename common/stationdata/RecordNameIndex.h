#pragma once
// Where each station name is in the record file, for a conversion that looks
// up every station of a long text: one read of the file instead of one scan
// per station. It answers as StationRecordFile::findByName does (the stored
// name field compared byte for byte, the first record in file order wins) as
// long as every record added to the file is reported to it.

#include "common/StationRecordFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class RecordNameIndex {
public:
    // Reads the name of every record of records.
    explicit RecordNameIndex(StationRecordFile& records);

    // The 0-based number of the record findByName(name) would find; nothing
    // when it would find none.
    std::optional<std::int64_t> find(std::string_view name) const;

    // Takes in the records the file has gained since the last call: call it
    // after each append. Overwriting a record with its own name needs no call.
    void update();
    // The same after rec was appended, the file's position left at its end:
    // when it ends the file's last whole record, without reading the file.
    void appended(const StationRecord& rec);

private:
    StationRecordFile& m_records;
    std::unordered_map<std::string, std::int64_t> m_first; // name field -> record number
    std::int64_t m_indexed = 0;                            // records taken in so far
};
