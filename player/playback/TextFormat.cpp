/*
 * Builds short display texts from numbers, and finds a byte in a string. The time text is put
 * together from zeroPad pieces, and a colour is resolved and masked before it is printed.
 */
#include "player/playback/TextFormat.h"

#include <algorithm>
#include <cstdio>

std::string zeroPad(std::int32_t value, int width)
{
    static const std::string zeros = "00000000000000000000";
    const std::string text = std::to_string(value);
    const int length = static_cast<int>(text.size());
    if (length >= width)
        return text;
    const int padded = std::min(width, static_cast<int>(zeros.size()));
    // The sign counts as a character and the zeros go before it: -5 at width 4 gives "00-5".
    return zeros.substr(0, static_cast<std::size_t>(std::max(0, padded - length))) + text;
}

std::string secondsToTimeText(std::int32_t seconds)
{
    if (seconds < 0)
        return {};
    const std::string s = zeroPad(seconds % 60, 2);
    const std::string m = zeroPad(seconds / 60 % 60, 2);
    if (seconds < 3600)
        return m + ":" + s;
    // Hours wrap at 24 because the days get their own field: 90061 seconds gives "01:01:01:01".
    const std::string h = zeroPad(seconds / 3600 % 24, 2);
    if (seconds < 86400)
        return h + ":" + m + ":" + s;
    return zeroPad(seconds / 86400, 2) + ":" + h + ":" + m + ":" + s;
}

int lastCharPos(char c, std::string_view s)
{
    const std::size_t at = s.rfind(c);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string colorToHtml(std::uint32_t colour, const SystemColorResolver& systemColor)
{
    // 0x80000005 asks the resolver for index 5; with an empty resolver the result is black.
    if (colour >= 0x80000000u)
        colour = systemColor ? systemColor(static_cast<int>(colour & 0x7FFFFFFFu)) : 0;
    // Only the three colour bytes: a flag byte above them must not shift
    // the digits into the wrong places.
    colour &= 0x00FFFFFFu;
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFFu, (colour >> 8) & 0xFFu, (colour >> 16) & 0xFFu);
    return text;
}
