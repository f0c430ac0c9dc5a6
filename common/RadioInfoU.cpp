/*
 * Converts station records between plain text fields and a fixed 247-byte image, and moves through
 * a file of such images by byte position. Packing puts each scrambled text behind a length byte,
 * and unpacking reverses this. The stream keeps no record number: the file position is its only
 * cursor, shared by reading, writing, searching and stepping, so a failed search and a scan of
 * names put it back. Name searches compare scrambled bytes and unpack only the record that
 * matches.
 */
#include "RadioInfoU.h"

#include "KeyU.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Stores one length byte at offset and the scrambled bytes after it. The buffer must reach offset
// + 1 + capacity, and capacity must fit in the length byte. A scrambled text longer than capacity
// is cut without an error; the bytes behind a shorter one stay as they were.
void PutText(std::string& buffer, int offset, int capacity, std::string_view plain)
{
    const std::string scrambled = EncodeText(plain);
    const std::size_t length = std::min<std::size_t>(scrambled.size(), static_cast<std::size_t>(capacity));
    buffer[static_cast<std::size_t>(offset)] = static_cast<char>(length);
    std::memcpy(&buffer[static_cast<std::size_t>(offset) + 1], scrambled.data(), length);
}

std::string GetText(std::string_view buffer, int offset, int capacity)
{
    // The cast to unsigned char keeps a length byte above 127 from turning negative and then into
    // a huge size. The limit keeps a damaged length inside the field: 200 in a 100-byte field
    // reads 100 bytes.
    const auto length = std::min<std::size_t>(static_cast<unsigned char>(buffer[static_cast<std::size_t>(offset)]),
                                              static_cast<std::size_t>(capacity));
    return DecodeText(buffer.substr(static_cast<std::size_t>(offset) + 1, length));
}

} // namespace

std::string PackRecord(const TRadioInfo& rec)
{
    using namespace RecordLayout;
    std::string buffer(Size, '\0');
    PutText(buffer, NameOffset, NameCapacity, rec.Name);
    PutText(buffer, PlayUrlOffset, PlayUrlCapacity, rec.PlayUrl);
    // The type is stored lowest byte first whatever the machine's byte order, so 2 becomes 02 00
    // 00 00. Going through an unsigned type lets negative values survive the round trip.
    const auto type = static_cast<std::uint32_t>(rec.PlayType);
    for (int i = 0; i < 4; ++i)
        buffer[static_cast<std::size_t>(PlayTypeOffset + i)] = static_cast<char>((type >> (8 * i)) & 0xFF);
    PutText(buffer, PlayBillUrlOffset, PlayBillUrlCapacity, rec.PlayBillUrl);
    return buffer;
}

TRadioInfo UnpackRecord(std::string_view bytes)
{
    using namespace RecordLayout;
    // A short read leaves the rest of the buffer zero: empty texts, type 0.
    std::string buffer(Size, '\0');
    std::memcpy(buffer.data(), bytes.data(), std::min<std::size_t>(bytes.size(), Size));
    TRadioInfo rec;
    rec.Name = GetText(buffer, NameOffset, NameCapacity);
    rec.PlayUrl = GetText(buffer, PlayUrlOffset, PlayUrlCapacity);
    std::uint32_t type = 0;
    for (int i = 0; i < 4; ++i)
        type |= static_cast<std::uint32_t>(static_cast<unsigned char>(buffer[static_cast<std::size_t>(PlayTypeOffset + i)])) << (8 * i);
    rec.PlayType = static_cast<std::int32_t>(type);
    rec.PlayBillUrl = GetText(buffer, PlayBillUrlOffset, PlayBillUrlCapacity);
    return rec;
}

TRadioInfoStream::TRadioInfoStream(const std::filesystem::path& path, Mode mode)
    : FFile(path, mode)
{
}

// The returned count is what the file took, so a caller learns of a short write only by comparing
// it with the record size.
int TRadioInfoStream::WriteRecord(const TRadioInfo& rec)
{
    const std::int64_t at = Position();
    const std::string buffer = PackRecord(rec);
    const auto written = FFile.Write(buffer.data(), buffer.size());
    Seek(at);
    return static_cast<int>(written);
}

int TRadioInfoStream::AppendRecord(const TRadioInfo& rec)
{
    Seek(Size());
    const std::string buffer = PackRecord(rec);
    return static_cast<int>(FFile.Write(buffer.data(), buffer.size()));
}

// At the end of the file this returns 0 and leaves rec as it was. A count below RecordSize() means
// part of a record, whose absent bytes were unpacked as zeros.
int TRadioInfoStream::ReadRecord(TRadioInfo& rec)
{
    const std::int64_t at = Position();
    std::string buffer(static_cast<std::size_t>(RecordSize()), '\0');
    const auto read = FFile.Read(buffer.data(), buffer.size());
    Seek(at);
    if (read == 0)
        return 0;
    rec = UnpackRecord(std::string_view(buffer.data(), read));
    return static_cast<int>(read);
}

int TRadioInfoStream::FindByName(std::string_view name, TRadioInfo& rec)
{
    const std::int64_t remembered = Position();
    const std::int64_t count = RecordCount();
    // A name longer than the field can never be stored whole, so never matches.
    if (count == 0 || name.size() > static_cast<std::size_t>(RecordLayout::NameCapacity)) {
        Seek(remembered);
        return 0;
    }
    // Compare scrambled bytes, as stored. Records are scanned in large blocks
    // instead of one 41-byte read each: the same result, at the speed of a
    // sequential read.
    const std::string wanted = static_cast<char>(name.size()) + EncodeText(name);
    const std::int64_t step = RecordSize();
    constexpr std::int64_t BlockRecords = 512;
    std::vector<char> block(static_cast<std::size_t>(BlockRecords * step));
    for (std::int64_t first = 0; first < count; first += BlockRecords) {
        const std::int64_t records = std::min(BlockRecords, count - first);
        Seek(first * step);
        const auto read = static_cast<std::int64_t>(FFile.Read(block.data(), static_cast<std::size_t>(records * step)));
        // A record that was not read whole is skipped, so the comparison never sees bytes left
        // over from the previous block.
        for (std::int64_t i = 0; i < records && (i + 1) * step <= read; ++i) {
            const char* field = block.data() + i * step;
            if (std::memcmp(field, wanted.data(), wanted.size()) == 0) {
                // With 247-byte records, first = 512 and i = 3 give record 515 at byte 127205.
                // ReadRecord moves back after reading, which leaves the stream on the match.
                Seek((first + i) * step);
                ReadRecord(rec);
                return step;
            }
        }
    }
    Seek(remembered);
    return 0;
}

std::string TRadioInfoStream::NameField(std::string_view name)
{
    if (name.size() > static_cast<std::size_t>(RecordLayout::NameCapacity))
        return {};
    return static_cast<char>(name.size()) + EncodeText(name);
}

std::vector<std::string> TRadioInfoStream::ReadNameFields(std::int64_t first, std::int64_t count)
{
    const std::int64_t remembered = Position();
    std::vector<std::string> fields;
    const std::int64_t step = RecordSize();
    constexpr std::int64_t BlockRecords = 512;
    std::vector<char> block(static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, BlockRecords) * step));
    for (std::int64_t done = 0; done < count;) {
        const std::int64_t records = std::min(BlockRecords, count - done);
        Seek((first + done) * step);
        const auto read = static_cast<std::int64_t>(FFile.Read(block.data(), static_cast<std::size_t>(records * step)));
        for (std::int64_t i = 0; i < read / step; ++i) {
            const char* field = block.data() + i * step;
            const auto length = static_cast<unsigned char>(field[0]);
            // A bad length still adds an empty entry, so that entry i keeps standing for record
            // first + i.
            fields.emplace_back(length <= RecordLayout::NameCapacity ? std::string(field, length + 1u) : std::string());
        }
        if (read < records * step)
            break; // the end of the file, or part of a record before it
        done += records;
    }
    Seek(remembered);
    return fields;
}

std::int64_t TRadioInfoStream::RecordCount() const
{
    return Size() / RecordSize();
}

// Counts from 1, unlike the 0-based first of ReadNameFields: position 494 is record 3.
std::int64_t TRadioInfoStream::RecNo() const
{
    return Position() / RecordSize() + 1;
}

void TRadioInfoStream::First()
{
    Seek(0);
}

void TRadioInfoStream::Last()
{
    Seek(Size() - RecordSize());
}

// From a position on a record, the test compares that record's 1-based number with the count. With
// three records, position 494 gives 741 / 247 = 3, so the stream stays on the last record.
bool TRadioInfoStream::Next()
{
    if ((Position() + RecordSize()) / RecordSize() == RecordCount())
        return false;
    Seek(Position() + RecordSize());
    return true;
}

bool TRadioInfoStream::Prior()
{
    if (Position() - RecordSize() < 0)
        return false;
    Seek(Position() - RecordSize());
    return true;
}
