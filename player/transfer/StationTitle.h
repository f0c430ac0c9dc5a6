#pragma once
// How a playlist title carries a station's place in the catalogue: the
// texts of its groups, top node first, then the station's name, joined by
// " / ". A "/" that could be taken for part of a separator (at either end of
// a text, or beside a blank) is written twice:
//   全球电台 / 摇滚 // 金属 / AC/DC   (the station "AC/DC" in 全球电台 > 摇滚 / 金属)
// A title without " / " is a bare station name; any other "/" and "//" are
// read as they stand, so titles from other lists ("http://...") keep theirs.
// Plain C++, no Qt; texts in any ASCII-compatible encoding (UTF-8, GB18030).

#include <string>
#include <string_view>
#include <vector>

struct StationTitle {
    std::vector<std::string> groups; // outermost first
    std::string name;
};

std::string joinStationTitle(const StationTitle& title);

// The parts of a title, each trimmed of blanks; empty group texts are
// dropped.
StationTitle splitStationTitle(std::string_view text);
