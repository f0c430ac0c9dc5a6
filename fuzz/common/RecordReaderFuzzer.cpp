// The record file as found on disk: any bytes, any length. Reading, walking
// and searching it must never fail, and must agree with a plain reading of
// the same bytes record by record.

#include "FuzzSupport.h"
#include "KeyU.h"
#include "RadioInfoU.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t RecordSize = RecordLayout::Size;

std::string_view RecordAt(std::string_view file, std::size_t index)
{
    return file.substr(index * RecordSize, RecordSize);
}

// Unpacking clamps every length to its field, so what it gives packs whole
// and unpacks to the same record; texts cut to their fields otherwise.
void CheckPacking(std::string_view bytes)
{
    const TRadioInfo rec = UnpackRecord(bytes);
    FUZZ_REQUIRE(rec.Name.size() <= RecordLayout::NameCapacity);
    FUZZ_REQUIRE(rec.PlayUrl.size() <= RecordLayout::PlayUrlCapacity);
    FUZZ_REQUIRE(rec.PlayBillUrl.size() <= RecordLayout::PlayBillUrlCapacity);
    const std::string packed = PackRecord(rec);
    FUZZ_REQUIRE(packed.size() == RecordSize);
    FUZZ_REQUIRE(UnpackRecord(packed) == rec);

    // Over-long texts made from the input: stored cut to their capacities.
    TRadioInfo longer;
    longer.Name = std::string(bytes.substr(0, 64));
    longer.PlayUrl = std::string(bytes.substr(std::min<std::size_t>(bytes.size(), 16)));
    longer.PlayBillUrl = longer.PlayUrl + longer.Name;
    longer.PlayType = static_cast<std::int32_t>(bytes.size()) - 7;
    const TRadioInfo back = UnpackRecord(PackRecord(longer));
    FUZZ_REQUIRE(back.Name == longer.Name.substr(0, RecordLayout::NameCapacity));
    FUZZ_REQUIRE(back.PlayUrl == longer.PlayUrl.substr(0, RecordLayout::PlayUrlCapacity));
    FUZZ_REQUIRE(back.PlayBillUrl == longer.PlayBillUrl.substr(0, RecordLayout::PlayBillUrlCapacity));
    FUZZ_REQUIRE(back.PlayType == longer.PlayType);
}

// The first whole record that stores exactly name: its length byte equals the
// name's length and its scrambled bytes decode to the name.
std::optional<std::size_t> PlainSearch(std::string_view file, std::string_view name)
{
    if (name.size() > static_cast<std::size_t>(RecordLayout::NameCapacity))
        return std::nullopt;
    for (std::size_t i = 0; i < file.size() / RecordSize; ++i) {
        const std::string_view record = RecordAt(file, i);
        if (static_cast<unsigned char>(record[0]) == name.size() && DecodeText(record.substr(1, name.size())) == name)
            return i;
    }
    return std::nullopt;
}

void CheckSearch(TRadioInfoStream& stream, std::string_view file, std::string_view name)
{
    const std::int64_t before = static_cast<std::int64_t>(file.size() / 2);
    stream.Seek(before);
    TRadioInfo rec;
    const int result = stream.FindByName(name, rec);
    if (const auto index = PlainSearch(file, name)) {
        FUZZ_REQUIRE(result == RecordLayout::Size);
        FUZZ_REQUIRE(stream.Position() == static_cast<std::int64_t>(*index * RecordSize));
        FUZZ_REQUIRE(rec.Name == name);
        FUZZ_REQUIRE(rec == UnpackRecord(RecordAt(file, *index)));
    } else {
        FUZZ_REQUIRE(result == 0);
        FUZZ_REQUIRE(stream.Position() == before);
    }
}

// From the first record with Next, from the last with Prior: every whole
// record is visited once and reads as its bytes unpack.
void CheckWalks(TRadioInfoStream& stream, std::string_view file)
{
    const auto count = static_cast<std::int64_t>(file.size() / RecordSize);
    FUZZ_REQUIRE(stream.RecordCount() == count);
    FUZZ_REQUIRE(stream.Size() == static_cast<std::int64_t>(file.size()));
    TRadioInfo rec;
    if (count == 0) {
        // Nothing to check on a file without a whole record but that it holds.
        stream.Last();
        stream.ReadRecord(rec);
        stream.Prior();
        return;
    }

    stream.First();
    std::int64_t visited = 0;
    do {
        FUZZ_REQUIRE(visited < count);
        FUZZ_REQUIRE(stream.RecNo() == visited + 1);
        FUZZ_REQUIRE(stream.ReadRecord(rec) == RecordLayout::Size);
        FUZZ_REQUIRE(rec == UnpackRecord(RecordAt(file, static_cast<std::size_t>(visited))));
        ++visited;
    } while (stream.Next());
    FUZZ_REQUIRE(visited == count);

    // Last is one record size before the end, even after a broken tail.
    stream.Last();
    const std::int64_t last = static_cast<std::int64_t>(file.size() - RecordSize);
    FUZZ_REQUIRE(stream.Position() == last);
    std::int64_t steps = 0;
    do {
        FUZZ_REQUIRE(steps < count);
        const auto at = static_cast<std::size_t>(stream.Position());
        FUZZ_REQUIRE(stream.ReadRecord(rec) == RecordLayout::Size);
        FUZZ_REQUIRE(rec == UnpackRecord(file.substr(at, RecordSize)));
        FUZZ_REQUIRE(stream.Position() == static_cast<std::int64_t>(at));
        ++steps;
    } while (stream.Prior());
    FUZZ_REQUIRE(steps == count);
    FUZZ_REQUIRE(stream.Position() == last % static_cast<std::int64_t>(RecordSize));
}

// Names to look for: those of the first records (found unless an earlier
// record has the same name) and one cut from the end of the input, which
// may be longer than any stored name.
std::vector<std::string> NamesToSearch(std::string_view file)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < std::min<std::size_t>(file.size() / RecordSize, 8); ++i)
        names.push_back(UnpackRecord(RecordAt(file, i)).Name);
    if (!file.empty()) {
        const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(file[0]) % 48, file.size());
        names.emplace_back(file.substr(file.size() - length));
    }
    return names;
}

// Writing in place and appending change only what they should.
void CheckWrites(std::string_view file)
{
    TRadioInfoStream stream(ScratchFilePath(), TRadioInfoStream::Mode::ReadWrite);
    const TRadioInfo rec = UnpackRecord(file.substr(0, RecordSize));
    const auto oldSize = static_cast<std::int64_t>(file.size());

    FUZZ_REQUIRE(stream.AppendRecord(rec) == RecordLayout::Size);
    FUZZ_REQUIRE(stream.Size() == oldSize + RecordLayout::Size);
    FUZZ_REQUIRE(stream.Position() == oldSize + RecordLayout::Size);
    stream.Seek(oldSize);
    TRadioInfo back;
    FUZZ_REQUIRE(stream.ReadRecord(back) == RecordLayout::Size);
    FUZZ_REQUIRE(back == rec);

    // Over the middle record, wherever its bytes were.
    const std::int64_t middle = oldSize / 2;
    TRadioInfo other = rec;
    other.Name += "x";
    other.PlayType ^= 1;
    stream.Seek(middle);
    FUZZ_REQUIRE(stream.WriteRecord(other) == RecordLayout::Size);
    FUZZ_REQUIRE(stream.Position() == middle);
    FUZZ_REQUIRE(stream.ReadRecord(back) == RecordLayout::Size);
    FUZZ_REQUIRE(back == UnpackRecord(PackRecord(other)));
    FUZZ_REQUIRE(stream.Size() == oldSize + RecordLayout::Size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view file = InputBytes(data, size);
    CheckPacking(file);

    WriteScratchFile(file);
    {
        TRadioInfoStream stream(ScratchFilePath(), TRadioInfoStream::Mode::ReadOnly);
        CheckWalks(stream, file);
        for (const std::string& name : NamesToSearch(file))
            CheckSearch(stream, file, name);
    }
    CheckWrites(file);
    return 0;
}
