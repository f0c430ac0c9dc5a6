#include "StationData.h"

#include <cstdint>

namespace {

// A small fixed generator: the standard distributions may differ between
// library versions, and the data must not.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : FState(seed * 2654435761u + 1) {}
    // 0 .. bound-1
    unsigned Roll(unsigned bound)
    {
        FState ^= FState << 13;
        FState ^= FState >> 7;
        FState ^= FState << 17;
        return static_cast<unsigned>(FState % bound);
    }
    unsigned Between(unsigned low, unsigned high) { return low + Roll(high - low + 1); }

private:
    std::uint64_t FState;
};

// count Chinese characters from the first level of GB2312, two bytes each.
std::string Hanzi(Dice& dice, unsigned count)
{
    std::string text;
    for (unsigned i = 0; i < count; ++i) {
        text += static_cast<char>(0xB0 + dice.Roll(0xD7 - 0xB0));
        text += static_cast<char>(0xA1 + dice.Roll(0xFE - 0xA1 + 1));
    }
    return text;
}

std::string StationName(Dice& dice)
{
    // 5 to 8 characters, or 3 to 5 and a frequency: 10 to 16 bytes.
    std::string name = Hanzi(dice, dice.Between(5, 8));
    if (dice.Roll(2) == 0)
        name = Hanzi(dice, dice.Between(3, 5)) + std::to_string(dice.Between(87, 108)) + "." + std::to_string(dice.Roll(10));
    return name;
}

} // namespace

TRadioInfo MakeStationRecord(std::size_t index)
{
    Dice dice(index);
    TRadioInfo rec;
    // The decimal index at the end keeps every name different.
    rec.Name = Hanzi(dice, dice.Between(3, 8)) + std::to_string(index);
    rec.PlayUrl = "mms://live" + std::to_string(dice.Roll(100)) + ".radio.example.cn/station/" + std::to_string(index);
    rec.PlayType = static_cast<std::int32_t>(dice.Roll(3));
    rec.PlayBillUrl = "http://www.example.cn/playbill/" + std::to_string(index) + ".htm";
    return rec;
}

std::string MakeAbsentStationName(std::size_t index)
{
    // Records end their names with a digit, never with a letter.
    std::string name = MakeStationRecord(index).Name;
    name.back() = 'x';
    return name;
}

TreeItems MakeStationTree(std::size_t nodeCount)
{
    Dice dice(20240601);
    TreeItems items;
    items.reserve(nodeCount);
    auto add = [&](int level, std::string text) {
        if (items.size() < nodeCount)
            items.push_back({level, std::move(text)});
    };
    add(0, "2/" + Hanzi(dice, 5));
    while (items.size() < nodeCount) {
        add(1, "0/" + Hanzi(dice, dice.Between(3, 6)));
        const unsigned cities = dice.Between(10, 40);
        for (unsigned c = 0; c < cities; ++c) {
            if (dice.Roll(8) == 0)
                add(2, "1/" + StationName(dice));
            add(2, "0/" + Hanzi(dice, dice.Between(2, 5)));
            const unsigned stations = dice.Between(20, 200);
            for (unsigned s = 0; s < stations; ++s)
                add(3, "1/" + StationName(dice));
        }
    }
    return items;
}
