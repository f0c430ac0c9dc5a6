#pragma once
// The station record file: a bare sequence of 247-byte records, texts
// scrambled, opened without sharing for one task at a time.

#include "ExclusiveFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// One station record with plain texts. Texts are bytes in the data code page.
struct TRadioInfo {
    std::string Name;        // at most 40 bytes on disk
    std::string PlayUrl;     // at most 100 bytes on disk
    std::int32_t PlayType = 0; // 0 automatic, 1 Real, 2 Windows Media
    std::string PlayBillUrl; // at most 100 bytes on disk

    friend bool operator==(const TRadioInfo& a, const TRadioInfo& b)
    {
        return a.Name == b.Name && a.PlayUrl == b.PlayUrl && a.PlayType == b.PlayType
            && a.PlayBillUrl == b.PlayBillUrl;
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

class TRadioInfoStream {
public:
    using Mode = ExclusiveFile::Mode;

    // Throws EFOpenError / EFCreateError as the mode asks.
    TRadioInfoStream(const std::filesystem::path& path, Mode mode);
    virtual ~TRadioInfoStream() = default;
    TRadioInfoStream(const TRadioInfoStream&) = delete;
    TRadioInfoStream& operator=(const TRadioInfoStream&) = delete;

    virtual int RecordSize() const { return RecordLayout::Size; }

    // Writes at the position and moves back: the position is unchanged.
    int WriteRecord(const TRadioInfo& rec);
    // Writes at the end of the file; the position is the end afterwards.
    int AppendRecord(const TRadioInfo& rec);
    // Reads at the position and moves back, whatever was read.
    int ReadRecord(TRadioInfo& rec);
    // RecordSize() when found (positioned at the record), 0 when not
    // (position restored). Exact bytes; the first match in file order wins.
    int FindByName(std::string_view name, TRadioInfo& rec);

    // What FindByName compares, for an index of names. NameField(name) is
    // the stored name field it looks for: the length byte and the scrambled
    // bytes; empty for a name too long for the field, which never matches.
    // ReadNameFields gives the stored name field of up to count whole records
    // from the 0-based record number first, each cut after the bytes its
    // length byte counts; empty for a record whose length byte exceeds the
    // field, which no name matches. The position is unchanged.
    static std::string NameField(std::string_view name);
    std::vector<std::string> ReadNameFields(std::int64_t first, std::int64_t count);

    std::int64_t RecordCount() const;
    std::int64_t RecNo() const;
    void First();
    void Last();
    bool Next();
    bool Prior();

    std::int64_t Position() const { return FFile.Position(); }
    void Seek(std::int64_t position) { FFile.Seek(position); }
    std::int64_t Size() const { return FFile.Size(); }

private:
    ExclusiveFile FFile;
};

// The 247-byte on-disk image of a record and back; exposed for tests and fuzzing.
std::string PackRecord(const TRadioInfo& rec);
TRadioInfo UnpackRecord(std::string_view bytes);
