#pragma once
// Station text: the readable form of station data (downloaded, imported, or
// shipped as the default catalogue). Tab-indented lines; a line without a
// comma is a group, a line with one is a station:
//   name, programme-guide address, stream address, play type

#include "common/StationRecordFile.h"

#include <string>
#include <string_view>

// Blanks and control characters (bytes up to 0x20) at both ends removed.
std::string_view trimBlanks(std::string_view text);
std::string_view trimTrailingBlanks(std::string_view text);

// The record of a station line: fields trimmed, then cut to their capacity;
// a missing or non-numeric play type is 0. The name is cut before the
// character that would cross the capacity, so the station's tree node can
// carry the very same name; the addresses are cut by bytes.
StationRecord parseStationLine(std::string_view line);

// The size in bytes of the character at the start of text in the data code
// page (GB18030): 2 or 4 for a complete multi-byte sequence, 1 for anything
// else (ASCII, or a stray byte that stands alone); 0 for an empty text.
std::size_t leadingCharacterSize(std::string_view text);

// The longest start of text that holds whole characters only and no more
// than maxBytes bytes.
std::string_view cutToCharacters(std::string_view text, std::size_t maxBytes);

// The number of TAB characters at the start of text.
int countLeadingTabs(std::string_view text);
