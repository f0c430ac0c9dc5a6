#pragma once
// Which player component plays an address.

#include <cstdint>
#include <string_view>

// Player codes, the same numbers as a station record's play formats.
enum PlayerCode : std::int32_t {
    RealAudioPlayer = 1,   // the RealAudio component
    WindowsMediaPlayer = 2 // the Windows Media Player component
};

// playType is the station's play format (0 automatic, 1 Real, 2 Windows
// Media); any value other than 0 is returned as it is. Otherwise the
// address decides: its last three bytes against the two lists of names,
// then the protocol, then whether its last path part has a dot. Every test
// is a case-sensitive byte search.
std::int32_t choosePlayer(std::string_view url, std::int32_t playType);
