#pragma once
// The volume track bar (0..255) and the wave-out level (two 16-bit
// channels, left in the low word).

#include <cstdint>

// Bits 8 to 15 of the level: the left channel's high byte.
int trackBarPositionOf(std::uint32_t level);
// The position p (kept within 0..255) as p × 256 in both channels:
// 255 gives 0xFF00FF00, 0 mutes both.
std::uint32_t waveLevelOf(int position);
