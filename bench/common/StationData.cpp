#include "bench/common/StationData.h"

#include <cstdint>

namespace {

// A small fixed generator: the standard distributions may differ between
// library versions, and the data must not.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : m_state(seed * 2654435761u + 1) {}
    // 0 .. bound-1
    unsigned roll(unsigned bound)
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return static_cast<unsigned>(m_state % bound);
    }
    unsigned between(unsigned low, unsigned high) { return low + roll(high - low + 1); }

private:
    std::uint64_t m_state;
};

// count Chinese characters from the first level of GB2312, two bytes each.
std::string hanzi(Dice& dice, unsigned count)
{
    std::string text;
    for (unsigned i = 0; i < count; ++i) {
        text += static_cast<char>(0xB0 + dice.roll(0xD7 - 0xB0));
        text += static_cast<char>(0xA1 + dice.roll(0xFE - 0xA1 + 1));
    }
    return text;
}

std::string stationName(Dice& dice)
{
    // 5 to 8 characters, or 3 to 5 and a frequency: 10 to 16 bytes.
    std::string name = hanzi(dice, dice.between(5, 8));
    if (dice.roll(2) == 0)
        name = hanzi(dice, dice.between(3, 5)) + std::to_string(dice.between(87, 108)) + "." + std::to_string(dice.roll(10));
    return name;
}

} // namespace

StationRecord makeStationRecord(std::size_t index)
{
    Dice dice(index);
    StationRecord rec;
    // The decimal index at the end keeps every name different.
    rec.name = hanzi(dice, dice.between(3, 8)) + std::to_string(index);
    rec.playUrl = "mms://live" + std::to_string(dice.roll(100)) + ".radio.example.cn/station/" + std::to_string(index);
    rec.playType = static_cast<std::int32_t>(dice.roll(3));
    rec.playBillUrl = "http://www.example.cn/playbill/" + std::to_string(index) + ".htm";
    return rec;
}

std::string makeAbsentStationName(std::size_t index)
{
    // Records end their names with a digit, never with a letter.
    std::string name = makeStationRecord(index).name;
    name.back() = 'x';
    return name;
}

TreeItems makeStationTree(std::size_t nodeCount)
{
    Dice dice(20240601);
    TreeItems items;
    items.reserve(nodeCount);
    auto add = [&](int level, std::string text) {
        if (items.size() < nodeCount)
            items.push_back({level, std::move(text)});
    };
    add(0, "2/" + hanzi(dice, 5));
    while (items.size() < nodeCount) {
        add(1, "0/" + hanzi(dice, dice.between(3, 6)));
        const unsigned cities = dice.between(10, 40);
        for (unsigned c = 0; c < cities; ++c) {
            if (dice.roll(8) == 0)
                add(2, "1/" + stationName(dice));
            add(2, "0/" + hanzi(dice, dice.between(2, 5)));
            const unsigned stations = dice.between(20, 200);
            for (unsigned s = 0; s < stations; ++s)
                add(3, "1/" + stationName(dice));
        }
    }
    return items;
}
