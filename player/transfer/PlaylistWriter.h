#pragma once
// Writing an extended M3U playlist. Plain C++, no Qt.

#include "player/transfer/PlaylistReader.h"

#include <string>
#include <vector>

// "#EXTM3U", then for each entry "#EXTINF:-1,<title>" and the address, each
// line ending in LF. Line breaks inside a text become spaces, so every entry
// reads back as written.
std::string writeM3u(const std::vector<PlaylistEntry>& entries);
