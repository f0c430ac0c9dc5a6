#include "updater/RecordMerge.h"

#include "common/stationdata/RecordFileDraft.h"
#include "common/stationdata/RecordNameIndex.h"

#include <optional>

namespace fs = std::filesystem;

void mergeRecords(StationRecordFile& source, StationRecordFile& target)
{
    const std::int64_t count = source.recordCount();
    if (count == 0)
        return;
    RecordNameIndex names(target);
    for (std::int64_t i = 0; i < count; ++i) {
        StationRecord rec;
        source.readRecordAt(i, rec);
        if (const std::optional<std::int64_t> found = names.find(rec.name)) {
            target.writeRecordAt(*found, rec);
        } else {
            target.appendRecord(rec);
            // Keeps the index in step with the target, so a name that comes twice in source is
            // appended once and then overwritten by the later record.
            names.appended(rec);
        }
    }
}

void installMergedRecords(const fs::path& source, const fs::path& target)
{
    StationRecordFile from(source, StationRecordFile::Mode::Keep);
    RecordFileDraft draft(target);
    {
        StationRecordFile into(draft.path(), StationRecordFile::Mode::ReadWrite);
        mergeRecords(from, into);
    }
    draft.commit();
}

bool mergeRecordFile(const fs::path& source, const fs::path& target)
{
    try {
        installMergedRecords(source, target);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
