#include "RecordMerge.h"

#include "AtomicReplace.h"
#include "RecordNameIndex.h"

#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A work file beside target, named as the atomic replacement names its own,
// so that one left by a crash is cleaned up as theirs are.
fs::path workPathFor(const fs::path& target)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof letters) - 2);
    std::string suffix(SaveFileMarker);
    for (int i = 0; i < 6; ++i)
        suffix += letters[pick(random)];
    fs::path path = target;
    path += suffix;
    return path;
}

bool readWholeFile(const fs::path& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (!in)
        return false;
    text << in.rdbuf();
    if (in.bad())
        return false;
    bytes = text.str();
    return true;
}

} // namespace

void mergeRecords(StationRecordFile& source, StationRecordFile& target)
{
    const std::int64_t count = source.recordCount();
    if (count == 0)
        return;
    RecordNameIndex names(target);
    source.first();
    for (std::int64_t i = 0; i < count; ++i) {
        StationRecord rec;
        source.readRecord(rec);
        if (const std::optional<std::int64_t> found = names.find(rec.name)) {
            target.seek(*found * target.recordSize());
            target.writeRecord(rec);
        } else {
            target.appendRecord(rec);
            names.appended(rec);
        }
        source.next();
    }
}

bool mergeRecordFile(const fs::path& source, const fs::path& target)
{
    fs::path work;
    bool merged = false;
    try {
        StationRecordFile from(source, StationRecordFile::Mode::Keep);
        // Held while the merge runs, so that no other program of ours writes it meanwhile.
        StationRecordFile held(target, StationRecordFile::Mode::Keep);
        std::string bytes;
        if (!readWholeFile(target, bytes))
            return false;
        work = workPathFor(target);
        {
            std::ofstream out(work, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!out.flush())
                throw std::runtime_error("work copy");
        }
        {
            StationRecordFile into(work, StationRecordFile::Mode::ReadWrite);
            mergeRecords(from, into);
        }
        merged = readWholeFile(work, bytes) && replaceFileAtomically(target, bytes);
    } catch (const std::exception&) {
        merged = false;
    }
    if (!work.empty()) {
        std::error_code ignored;
        fs::remove(work, ignored);
    }
    return merged;
}
