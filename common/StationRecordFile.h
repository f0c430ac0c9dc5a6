#pragma once
// The station record file: a bare sequence of 247-byte records, texts
// scrambled, opened without sharing for one task at a time.

#include "platform/ExclusiveFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// One station record with plain texts. Texts are bytes in the data code page.
struct StationRecord {
    std::string name;        // at most 40 bytes on disk
    std::string playUrl;     // at most 100 bytes on disk
    std::int32_t playType = 0; // 0 automatic, 1 Real, 2 Windows Media
    std::string playBillUrl; // at most 100 bytes on disk

    friend bool operator==(const StationRecord& a, const StationRecord& b)
    {
        return a.name == b.name && a.playUrl == b.playUrl && a.playType == b.playType
            && a.playBillUrl == b.playBillUrl;
    }
};

// Field capacities and offsets of the packed on-disk record.
namespace RecordLayout {
constexpr int Size = 247;
constexpr int NameOffset = 0, NameCapacity = 40;
constexpr int PlayUrlOffset = 41, PlayUrlCapacity = 100;
constexpr int PlayTypeOffset = 142;
constexpr int PlayBillUrlOffset = 146, PlayBillUrlCapacity = 100;
} // namespace RecordLayout

class StationRecordFile {
public:
    using Mode = ExclusiveFile::Mode;

    // Throws FileOpenError / FileCreateError as the mode asks.
    StationRecordFile(const std::filesystem::path& path, Mode mode);
    virtual ~StationRecordFile() = default;
    StationRecordFile(const StationRecordFile&) = delete;
    StationRecordFile& operator=(const StationRecordFile&) = delete;

    virtual int recordSize() const { return RecordLayout::Size; }

    // Writes at the position and moves back: the position is unchanged.
    // Throws FileWriteError when the file takes less than the whole record.
    int writeRecord(const StationRecord& rec);
    // Writes after the last whole record; the position is the end
    // afterwards. Bytes after the last whole record (a file cut short) are
    // first kept aside (see keptTail) and then written over, so that every
    // record appended reads back as itself. Throws FileWriteError when the
    // file takes less than the whole record, FileCreateError when the stray
    // bytes cannot be kept (nothing written then).
    int appendRecord(const StationRecord& rec);
    // Where appendRecord kept stray bytes, empty when it found none.
    const std::filesystem::path& keptTail() const { return m_keptTail; }
    // Reads at the position and moves back, whatever was read.
    int readRecord(StationRecord& rec);
    // Reads or writes whole record number (0-based) and leaves the position
    // there, so that writeRecord stores the record back. 0 and nothing done
    // for a number that is not a whole record's (a record cut short at the
    // end is never reached). writeRecordAt throws FileWriteError as
    // writeRecord does.
    int readRecordAt(std::int64_t number, StationRecord& rec);
    int writeRecordAt(std::int64_t number, const StationRecord& rec);
    // recordSize() when found (positioned at the record), 0 when not
    // (position restored). Exact bytes; the first match in file order wins.
    int findByName(std::string_view name, StationRecord& rec);

    // What findByName compares, for an index of names. nameField(name) is
    // the stored name field it looks for: the length byte and the scrambled
    // bytes; empty for a name too long for the field, which never matches.
    // readNameFields gives the stored name field of up to count whole records
    // from the 0-based record number first, each cut after the bytes its
    // length byte counts; empty for a record whose length byte exceeds the
    // field, which no name matches. The position is unchanged.
    static std::string nameField(std::string_view name);
    std::vector<std::string> readNameFields(std::int64_t first, std::int64_t count);

    std::int64_t recordCount() const;

    // The byte position that readRecord and writeRecord use: findByName
    // leaves it at the record found; the station editor moves it to the end
    // to add a record there.
    std::int64_t position() const { return m_file.position(); }
    void seek(std::int64_t position) { m_file.seek(position); }
    std::int64_t size() const { return m_file.size(); }

private:
    ExclusiveFile m_file;
    std::filesystem::path m_keptTail;
};

// Copies tail, the bytes after the last whole record of recordFile, to a
// free name beside it ("dtlb.dat.bad", …) and returns that name. Throws
// FileCreateError.
std::filesystem::path keepPartialRecordAside(const std::filesystem::path& recordFile, std::string_view tail);

// The whole record file's bytes, for a caller that holds the file
// (Mode::Keep) from this reading to its replacement. Throws FileOpenError.
std::string readRecordFileBytes(const std::filesystem::path& recordFile);

// The record file's new content: content (what readRecordFileBytes gave)
// followed by newRecords, which start at a record boundary. Stray bytes
// after the last whole record are kept aside first (keepPartialRecordAside);
// keptTail says where, empty when there were none. Nothing else is written:
// the caller replaces the file, with its tree (CatalogueCommit.h). Throws
// FileCreateError.
std::string appendedRecords(const std::filesystem::path& recordFile, std::string content, std::string_view newRecords,
                            std::filesystem::path& keptTail);

// The 247-byte on-disk image of a record and back; exposed for tests and fuzzing.
std::string packRecord(const StationRecord& rec);
StationRecord unpackRecord(std::string_view bytes);
