#pragma once
// Station text: the readable form of station data (downloaded, imported, or
// shipped as the default catalogue). Tab-indented lines; a line without a
// comma is a group, a line with one is a station:
//   name, programme-guide address, stream address, play type

#include "RadioInfoU.h"

#include <string>
#include <string_view>

// Blanks and control characters (bytes up to 0x20) at both ends removed.
std::string_view TrimBlanks(std::string_view text);
std::string_view TrimTrailingBlanks(std::string_view text);

// The record of a station line: fields trimmed, then cut to their capacity;
// a missing or non-numeric play type is 0.
TRadioInfo ParseStationLine(std::string_view line);

// The number of TAB characters at the start of text.
int CountLeadingTabs(std::string_view text);
