/*
 * Checks both conversions between a track bar position and a wave level: a position is clamped to
 * 0..255 and fills the high byte of both 16-bit halves, while the way back reads only the low
 * half.
 */
#include "player/playback/VolumeLevel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>

TEST(VolumeLevel, TrackBarAndWaveLevel)
{
    const struct {
        int position;
        std::uint32_t level;
    } toLevel[] = {{255, 0xFF00FF00u}, {0, 0u}, {168, 0xA800A800u}, {1, 0x01000100u}, {300, 0xFF00FF00u}, {-5, 0u}};
    for (const auto& c : toLevel)
        EXPECT_EQ(c.level, waveLevelOf(c.position)) << c.position;

    const struct {
        std::uint32_t level;
        int position;
    } toPosition[] = {{0xFFFFFFFFu, 255}, {0xA800A800u, 168}, {0x0000A8FFu, 168}, {0xFFFF0000u, 0}, {0u, 0}};
    for (const auto& c : toPosition)
        EXPECT_EQ(c.position, trackBarPositionOf(c.level)) << std::hex << c.level;
}
