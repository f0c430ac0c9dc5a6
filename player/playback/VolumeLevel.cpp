/*
 * Converts between bar position and wave level: 128 becomes 0x80008000, which reads back as 128.
 */
#include "player/playback/VolumeLevel.h"

#include <algorithm>

int trackBarPositionOf(std::uint32_t level)
{
    return static_cast<int>((level >> 8) & 0xFFu);
}

std::uint32_t waveLevelOf(int position)
{
    const auto channel = static_cast<std::uint32_t>(std::clamp(position, 0, 255)) * 256u;
    return channel | channel << 16;
}
