// The record file as found on disk: any bytes, any length. Reading it by
// record number and searching it must never fail, and must agree with a plain reading of
// the same bytes record by record.

#include "common/FieldScrambler.h"
#include "common/StationRecordFile.h"
#include "fuzz/common/FuzzSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t RecordSize = RecordLayout::Size;

std::string_view recordAt(std::string_view file, std::size_t index)
{
    return file.substr(index * RecordSize, RecordSize);
}

// Unpacking clamps every length to its field, so what it gives packs whole
// and unpacks to the same record; texts cut to their fields otherwise.
void checkPacking(std::string_view bytes)
{
    const StationRecord rec = unpackRecord(bytes);
    FUZZ_REQUIRE(rec.name.size() <= RecordLayout::NameCapacity);
    FUZZ_REQUIRE(rec.playUrl.size() <= RecordLayout::PlayUrlCapacity);
    FUZZ_REQUIRE(rec.playBillUrl.size() <= RecordLayout::PlayBillUrlCapacity);
    const std::string packed = packRecord(rec);
    FUZZ_REQUIRE(packed.size() == RecordSize);
    FUZZ_REQUIRE(unpackRecord(packed) == rec);

    // Over-long texts made from the input: stored cut to their capacities.
    StationRecord longer;
    longer.name = std::string(bytes.substr(0, 64));
    longer.playUrl = std::string(bytes.substr(std::min<std::size_t>(bytes.size(), 16)));
    longer.playBillUrl = longer.playUrl + longer.name;
    longer.playType = static_cast<std::int32_t>(bytes.size()) - 7;
    const StationRecord back = unpackRecord(packRecord(longer));
    FUZZ_REQUIRE(back.name == longer.name.substr(0, RecordLayout::NameCapacity));
    FUZZ_REQUIRE(back.playUrl == longer.playUrl.substr(0, RecordLayout::PlayUrlCapacity));
    FUZZ_REQUIRE(back.playBillUrl == longer.playBillUrl.substr(0, RecordLayout::PlayBillUrlCapacity));
    FUZZ_REQUIRE(back.playType == longer.playType);
}

// The first whole record that stores exactly name: its length byte equals the
// name's length and its scrambled bytes decode to the name.
std::optional<std::size_t> plainSearch(std::string_view file, std::string_view name)
{
    if (name.size() > static_cast<std::size_t>(RecordLayout::NameCapacity))
        return std::nullopt;
    for (std::size_t i = 0; i < file.size() / RecordSize; ++i) {
        const std::string_view record = recordAt(file, i);
        if (static_cast<unsigned char>(record[0]) == name.size() && decodeText(record.substr(1, name.size())) == name)
            return i;
    }
    return std::nullopt;
}

void checkSearch(StationRecordFile& stream, std::string_view file, std::string_view name)
{
    const std::int64_t before = static_cast<std::int64_t>(file.size() / 2);
    stream.seek(before);
    StationRecord rec;
    const int result = stream.findByName(name, rec);
    if (const auto index = plainSearch(file, name)) {
        FUZZ_REQUIRE(result == RecordLayout::Size);
        FUZZ_REQUIRE(stream.position() == static_cast<std::int64_t>(*index * RecordSize));
        FUZZ_REQUIRE(rec.name == name);
        FUZZ_REQUIRE(rec == unpackRecord(recordAt(file, *index)));
    } else {
        FUZZ_REQUIRE(result == 0);
        FUZZ_REQUIRE(stream.position() == before);
    }
}

// Every whole record reads at its number as its bytes unpack, and leaves
// the position there; no other number reads anything, even over a broken tail.
void checkReadsByNumber(StationRecordFile& stream, std::string_view file)
{
    const auto count = static_cast<std::int64_t>(file.size() / RecordSize);
    FUZZ_REQUIRE(stream.recordCount() == count);
    FUZZ_REQUIRE(stream.size() == static_cast<std::int64_t>(file.size()));
    StationRecord rec;
    for (std::int64_t i = 0; i < count; ++i) {
        FUZZ_REQUIRE(stream.readRecordAt(i, rec) == RecordLayout::Size);
        FUZZ_REQUIRE(stream.position() == i * RecordLayout::Size);
        FUZZ_REQUIRE(rec == unpackRecord(recordAt(file, static_cast<std::size_t>(i))));
    }
    const StationRecord last = rec;
    const std::int64_t at = stream.position();
    for (const std::int64_t outside : {std::int64_t{-1}, count, count + 1}) {
        FUZZ_REQUIRE(stream.readRecordAt(outside, rec) == 0);
        FUZZ_REQUIRE(rec == last);
        FUZZ_REQUIRE(stream.position() == at);
    }
}

// Names to look for: those of the first records (found unless an earlier
// record has the same name) and one cut from the end of the input, which
// may be longer than any stored name.
std::vector<std::string> namesToSearch(std::string_view file)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < std::min<std::size_t>(file.size() / RecordSize, 8); ++i)
        names.push_back(unpackRecord(recordAt(file, i)).name);
    if (!file.empty()) {
        const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(file[0]) % 48, file.size());
        names.emplace_back(file.substr(file.size() - length));
    }
    return names;
}

// Writing in place and appending change only what they should. An append
// starts after the last whole record: the bytes of a record cut short are
// kept aside first, whole, in a file of their own.
void checkWrites(std::string_view file)
{
    StationRecordFile stream(scratchFilePath(), StationRecordFile::Mode::ReadWrite);
    const StationRecord rec = unpackRecord(file.substr(0, RecordSize));
    const auto oldSize = static_cast<std::int64_t>(file.size());
    const std::int64_t whole = oldSize - oldSize % static_cast<std::int64_t>(RecordSize);

    FUZZ_REQUIRE(stream.appendRecord(rec) == RecordLayout::Size);
    FUZZ_REQUIRE(stream.size() == whole + RecordLayout::Size);
    FUZZ_REQUIRE(stream.position() == whole + RecordLayout::Size);
    FUZZ_REQUIRE(stream.keptTail().empty() == (whole == oldSize));
    if (!stream.keptTail().empty()) {
        std::ifstream kept(stream.keptTail(), std::ios::binary);
        const std::string tail((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        FUZZ_REQUIRE(tail == file.substr(static_cast<std::size_t>(whole)));
        std::error_code ignored;
        std::filesystem::remove(stream.keptTail(), ignored); // the next input starts clean
    }
    stream.seek(whole);
    StationRecord back;
    FUZZ_REQUIRE(stream.readRecord(back) == RecordLayout::Size);
    FUZZ_REQUIRE(back == rec);

    // Over the middle record, wherever its bytes were.
    const std::int64_t middle = whole / 2;
    StationRecord other = rec;
    other.name += "x";
    other.playType ^= 1;
    stream.seek(middle);
    FUZZ_REQUIRE(stream.writeRecord(other) == RecordLayout::Size);
    FUZZ_REQUIRE(stream.position() == middle);
    FUZZ_REQUIRE(stream.readRecord(back) == RecordLayout::Size);
    FUZZ_REQUIRE(back == unpackRecord(packRecord(other)));
    FUZZ_REQUIRE(stream.size() == whole + RecordLayout::Size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view file = inputBytes(data, size);
    checkPacking(file);

    writeScratchFile(file);
    {
        StationRecordFile stream(scratchFilePath(), StationRecordFile::Mode::ReadOnly);
        checkReadsByNumber(stream, file);
        for (const std::string& name : namesToSearch(file))
            checkSearch(stream, file, name);
    }
    checkWrites(file);
    return 0;
}
