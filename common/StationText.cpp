/*
 * Turns a line of readable station text into a record whose texts fit the on-disk fields, with the
 * trimming, tab counting and character stepping this needs. parseStationLine splits at commas,
 * trims each piece and cuts it; only the name goes through cutToCharacters, which advances by
 * leadingCharacterSize so that no multi-byte character is split. The functions share no state, and
 * the views they return point into the caller's text, which must outlive them.
 */
#include "common/StationText.h"

#include "platform/text/AsciiText.h"

#include <charconv>

namespace {

std::string field(std::string_view text, std::size_t capacity)
{
    text = trimBlanks(text);
    return std::string(text.substr(0, capacity));
}

bool inRange(unsigned char c, unsigned char low, unsigned char high)
{
    return c >= low && c <= high;
}

int playTypeOf(std::string_view text)
{
    text = trimBlanks(text);
    // std::from_chars takes a minus sign but no plus, so one plus is dropped first: "+2" gives 2.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "2x" stops early and an out-of-range value sets error,
    // so both give 0.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

} // namespace

std::string_view trimBlanks(std::string_view text)
{
    return AsciiText::trim(text, AsciiText::isSpaceOrControl);
}

std::string_view trimTrailingBlanks(std::string_view text)
{
    return AsciiText::trimEnd(text, AsciiText::isSpaceOrControl);
}

StationRecord parseStationLine(std::string_view line)
{
    line = trimBlanks(line);
    std::string_view fields[3];
    std::string_view rest = line;
    bool haveRest = true;
    for (auto& field : fields) {
        if (!haveRest)
            break;
        const auto comma = rest.find(',');
        field = rest.substr(0, comma);
        haveRest = comma != std::string_view::npos;
        rest = haveRest ? rest.substr(comma + 1) : std::string_view();
    }
    StationRecord rec;
    rec.name = std::string(cutToCharacters(trimBlanks(fields[0]), RecordLayout::NameCapacity));
    rec.playBillUrl = field(fields[1], RecordLayout::PlayBillUrlCapacity);
    rec.playUrl = field(fields[2], RecordLayout::PlayUrlCapacity);
    // haveRest is still true only if a third comma was found. Everything after it counts as the
    // play type, so "a,b,c,1,2" gives 0.
    rec.playType = haveRest ? playTypeOf(rest) : 0;
    return rec;
}

int countLeadingTabs(std::string_view text)
{
    int count = 0;
    while (static_cast<std::size_t>(count) < text.size() && text[static_cast<std::size_t>(count)] == '\t')
        ++count;
    return count;
}

std::size_t leadingCharacterSize(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (!inRange(byte(0), 0x81, 0xFE) || text.size() < 2)
        return 1;
    if (inRange(byte(1), 0x40, 0x7E) || inRange(byte(1), 0x80, 0xFE))
        return 2;
    if (inRange(byte(1), 0x30, 0x39) && text.size() >= 4 && inRange(byte(2), 0x81, 0xFE) && inRange(byte(3), 0x30, 0x39))
        return 4;
    return 1;
}

std::string_view cutToCharacters(std::string_view text, std::size_t maxBytes)
{
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t size = leadingCharacterSize(text.substr(end));
        // With 39 bytes taken and a limit of 40, a two-byte character would reach 41, so the cut
        // stays at 39.
        if (end + size > maxBytes)
            break;
        end += size;
    }
    return text.substr(0, end);
}
