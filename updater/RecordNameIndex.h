#pragma once
// Where each station name is in the record file, for a conversion that looks
// up every station of a long text: one read of the file instead of one scan
// per station. It answers as TRadioInfoStream::FindByName does (the stored
// name field compared byte for byte, the first record in file order wins) as
// long as every record added to the file is reported to it.

#include "RadioInfoU.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class RecordNameIndex {
public:
    // Reads the name of every record of records.
    explicit RecordNameIndex(TRadioInfoStream& records);

    // The 0-based number of the record FindByName(name) would find; nothing
    // when it would find none.
    std::optional<std::int64_t> Find(std::string_view name) const;

    // Takes in the records the file has gained since the last call: call it
    // after each append. Overwriting a record with its own name needs no call.
    void Update();
    // The same after rec was appended, the file's position left at its end:
    // when it ends the file's last whole record, without reading the file.
    void Appended(const TRadioInfo& rec);

private:
    TRadioInfoStream& FRecords;
    std::unordered_map<std::string, std::int64_t> FFirst; // name field -> record number
    std::int64_t FIndexed = 0;                            // records taken in so far
};
