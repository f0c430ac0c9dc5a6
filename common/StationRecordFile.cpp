/*
 * Converts station records between structs with plain texts and fixed 247-byte images, and reads,
 * writes, appends and searches those images in a file. The class methods share one byte position:
 * readRecord and writeRecord work there and return to it, so a successful findByName or
 * readRecordAt can be followed by writeRecord to store the changed record back. The two free
 * functions at the end prepare an append in memory instead, for a caller that replaces the whole
 * file. Both ways of appending save an incomplete last record to a separate file before dropping
 * it, so new records start at a multiple of the record size.
 */
#include "common/StationRecordFile.h"

#include "platform/AtomicReplace.h"
#include "platform/FileErrors.h"
#include "platform/WholeFile.h"

#include "common/FieldScrambler.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// A field is one length byte followed by capacity text bytes: the name takes 0 to 40, so the next
// field starts at 41. Scrambled text beyond the capacity is cut without an error, and bytes after
// a shorter text keep what the buffer held, zeros when packRecord calls.
void putText(std::string& buffer, int offset, int capacity, std::string_view plain)
{
    const std::string scrambled = encodeText(plain);
    const std::size_t length = std::min<std::size_t>(scrambled.size(), static_cast<std::size_t>(capacity));
    buffer[static_cast<std::size_t>(offset)] = static_cast<char>(length);
    std::memcpy(&buffer[static_cast<std::size_t>(offset) + 1], scrambled.data(), length);
}

std::string getText(std::string_view buffer, int offset, int capacity)
{
    // The length byte comes from the file and may exceed the field: 200 in the name field is taken
    // as 40, which keeps the read out of the next field.
    const auto length = std::min<std::size_t>(static_cast<unsigned char>(buffer[static_cast<std::size_t>(offset)]),
                                              static_cast<std::size_t>(capacity));
    return decodeText(buffer.substr(static_cast<std::size_t>(offset) + 1, length));
}

} // namespace

std::string packRecord(const StationRecord& rec)
{
    using namespace RecordLayout;
    std::string buffer(Size, '\0');
    putText(buffer, NameOffset, NameCapacity, rec.name);
    putText(buffer, PlayUrlOffset, PlayUrlCapacity, rec.playUrl);
    // Shifting an unsigned copy stores the number lowest byte first on any machine, negative
    // values included: 2 becomes 02 00 00 00.
    const auto type = static_cast<std::uint32_t>(rec.playType);
    for (int i = 0; i < 4; ++i)
        buffer[static_cast<std::size_t>(PlayTypeOffset + i)] = static_cast<char>((type >> (8 * i)) & 0xFF);
    putText(buffer, PlayBillUrlOffset, PlayBillUrlCapacity, rec.playBillUrl);
    return buffer;
}

StationRecord unpackRecord(std::string_view bytes)
{
    using namespace RecordLayout;
    // A short read leaves the rest of the buffer zero: empty texts, type 0.
    std::string buffer(Size, '\0');
    // Bytes beyond the record size are ignored.
    std::memcpy(buffer.data(), bytes.data(), std::min<std::size_t>(bytes.size(), Size));
    StationRecord rec;
    rec.name = getText(buffer, NameOffset, NameCapacity);
    rec.playUrl = getText(buffer, PlayUrlOffset, PlayUrlCapacity);
    std::uint32_t type = 0;
    // Each byte passes through unsigned char first; a negative char would otherwise sign-extend
    // and set all the higher bits of the result.
    for (int i = 0; i < 4; ++i)
        type |= static_cast<std::uint32_t>(static_cast<unsigned char>(buffer[static_cast<std::size_t>(PlayTypeOffset + i)])) << (8 * i);
    rec.playType = static_cast<std::int32_t>(type);
    rec.playBillUrl = getText(buffer, PlayBillUrlOffset, PlayBillUrlCapacity);
    return rec;
}

StationRecordFile::StationRecordFile(const std::filesystem::path& path, Mode mode)
    : m_file(path, mode)
{
}

int StationRecordFile::writeRecord(const StationRecord& rec)
{
    const std::int64_t at = position();
    const std::string buffer = packRecord(rec);
    const auto written = m_file.write(buffer.data(), buffer.size());
    // Moving back comes before the length check, so the position is also restored when a short
    // write throws.
    seek(at);
    if (written != buffer.size())
        throw FileWriteError(m_file.path());
    return static_cast<int>(written);
}

std::filesystem::path keepPartialRecordAside(const std::filesystem::path& recordFile, std::string_view tail)
{
    const auto kept = unusedAsideName(recordFile);
    if (!replaceFileAtomically(kept, tail))
        throw FileCreateError(kept, errno);
    return kept;
}

int StationRecordFile::appendRecord(const StationRecord& rec)
{
    // The division in recordCount drops a partial record: a 600-byte file has 2 whole records, so
    // whole is 494 and 106 bytes are stray.
    const std::int64_t whole = recordCount() * recordSize();
    if (const std::int64_t stray = size() - whole; stray > 0) {
        std::string tail(static_cast<std::size_t>(stray), '\0');
        seek(whole);
        // Trimmed to what was really read, so the saved copy gets no zero padding.
        tail.resize(m_file.read(tail.data(), tail.size()));
        // This must succeed before the write below: if it throws, the stray bytes are still in
        // place.
        m_keptTail = keepPartialRecordAside(m_file.path(), tail);
    }
    // Stray bytes number at most 246, so one full record written here covers them all.
    seek(whole);
    const std::string buffer = packRecord(rec);
    const auto written = m_file.write(buffer.data(), buffer.size());
    if (written != buffer.size())
        throw FileWriteError(m_file.path());
    return static_cast<int>(written);
}

int StationRecordFile::readRecord(StationRecord& rec)
{
    const std::int64_t at = position();
    std::string buffer(static_cast<std::size_t>(recordSize()), '\0');
    const auto read = m_file.read(buffer.data(), buffer.size());
    seek(at);
    // At the end of the file rec keeps its old content. A partial record is still unpacked, with
    // zeros for the rest, and the smaller return value tells the caller.
    if (read == 0)
        return 0;
    rec = unpackRecord(std::string_view(buffer.data(), read));
    return static_cast<int>(read);
}

int StationRecordFile::findByName(std::string_view name, StationRecord& rec)
{
    const std::int64_t remembered = position();
    const std::int64_t count = recordCount();
    // A name longer than the field can never be stored whole, so never matches.
    if (count == 0 || name.size() > static_cast<std::size_t>(RecordLayout::NameCapacity)) {
        seek(remembered);
        return 0;
    }
    // Compare scrambled bytes, as stored. Records are scanned in large blocks
    // instead of one 41-byte read each: the same result, at the speed of a
    // sequential read.
    const std::string wanted = static_cast<char>(name.size()) + encodeText(name);
    const std::int64_t step = recordSize();
    constexpr std::int64_t BlockRecords = 512;
    std::vector<char> block(static_cast<std::size_t>(BlockRecords * step));
    // With 1000 records the blocks hold 512 and 488. Going upwards makes the first match in the
    // file win.
    for (std::int64_t first = 0; first < count; first += BlockRecords) {
        const std::int64_t records = std::min(BlockRecords, count - first);
        seek(first * step);
        const auto read = static_cast<std::int64_t>(m_file.read(block.data(), static_cast<std::size_t>(records * step)));
        // The second condition skips records that a short read did not deliver whole, as their
        // bytes in block would be left over from an earlier read.
        for (std::int64_t i = 0; i < records && (i + 1) * step <= read; ++i) {
            const char* field = block.data() + i * step;
            // The length byte is compared too, so a name does not match a longer one that merely
            // begins with it.
            if (std::memcmp(field, wanted.data(), wanted.size()) == 0) {
                // readRecord reads at the position and returns to it, so this seek both selects
                // the record and leaves the caller on it.
                seek((first + i) * step);
                readRecord(rec);
                return step;
            }
        }
    }
    seek(remembered);
    return 0;
}

std::string StationRecordFile::nameField(std::string_view name)
{
    if (name.size() > static_cast<std::size_t>(RecordLayout::NameCapacity))
        return {};
    // Built exactly as findByName builds its search bytes, so an index keyed on this agrees with
    // the scan. Even an empty name yields its length byte, which keeps it distinct from the empty
    // result for a name too long.
    return static_cast<char>(name.size()) + encodeText(name);
}

std::vector<std::string> StationRecordFile::readNameFields(std::int64_t first, std::int64_t count)
{
    const std::int64_t remembered = position();
    std::vector<std::string> fields;
    const std::int64_t step = recordSize();
    constexpr std::int64_t BlockRecords = 512;
    // The clamp keeps a negative count from becoming a huge size; the loop then does not run and
    // the result is empty.
    std::vector<char> block(static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, BlockRecords) * step));
    for (std::int64_t done = 0; done < count;) {
        const std::int64_t records = std::min(BlockRecords, count - done);
        seek((first + done) * step);
        const auto read = static_cast<std::int64_t>(m_file.read(block.data(), static_cast<std::size_t>(records * step)));
        for (std::int64_t i = 0; i < read / step; ++i) {
            const char* field = block.data() + i * step;
            const auto length = static_cast<unsigned char>(field[0]);
            // A record with an invalid length still adds an entry, so that entry i belongs to
            // record first + i.
            fields.emplace_back(length <= RecordLayout::NameCapacity ? std::string(field, length + 1u) : std::string());
        }
        if (read < records * step)
            break; // the end of the file, or part of a record before it
        done += records;
    }
    seek(remembered);
    return fields;
}

std::int64_t StationRecordFile::recordCount() const
{
    return size() / recordSize();
}

int StationRecordFile::readRecordAt(std::int64_t number, StationRecord& rec)
{
    if (number < 0 || number >= recordCount())
        return 0;
    seek(number * recordSize());
    return readRecord(rec);
}

int StationRecordFile::writeRecordAt(std::int64_t number, const StationRecord& rec)
{
    // Number equal to recordCount() is refused as well, so this replaces existing records and does
    // not lengthen the file.
    if (number < 0 || number >= recordCount())
        return 0;
    seek(number * recordSize());
    return writeRecord(rec);
}

std::string readRecordFileBytes(const std::filesystem::path& recordFile)
{
    return readWholeFile(recordFile);
}

std::string appendedRecords(const std::filesystem::path& recordFile, std::string content, std::string_view newRecords,
                            std::filesystem::path& keptTail)
{
    // Cleared first, so a path left from an earlier call is not mistaken for a tail kept by this
    // one.
    keptTail.clear();
    if (const std::size_t stray = content.size() % RecordLayout::Size; stray > 0) {
        // The tail is a view into content, so it has to be saved before the resize cuts it off.
        keptTail = keepPartialRecordAside(recordFile, std::string_view(content).substr(content.size() - stray));
        content.resize(content.size() - stray);
    }
    content += newRecords;
    return content;
}
