#pragma once
// The player's small text functions. Texts are bytes in the data code page;
// a character is one byte.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// "00:05", "01:05", "01:00:00", "01:01:01:01" (days are not limited to two
// digits); empty for a negative count.
std::string secondsToTimeText(std::int32_t seconds);

// value in decimal, led by zeros to width characters; never more than 20
// zeros are added.
std::string zeroPad(std::int32_t value, int width);

// 1-based position of the last c in s; 0 when there is none.
int lastCharPos(char c, std::string_view s);

// Looks up a system colour by its index (the value with the top bit
// cleared); returns it as 0x00BBGGRR.
using SystemColorResolver = std::function<std::uint32_t(int index)>;

// "#RRGGBB" of a colour 0x00BBGGRR; a value with the top bit set names a
// system colour, resolved first.
std::string colorToHtml(std::uint32_t colour, const SystemColorResolver& systemColor);
