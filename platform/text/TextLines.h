#pragma once
// Texts read line by line: lines end at CR LF, LF or CR; the last line needs
// no line break, and a break at the very end adds no empty line.

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> splitLines(std::string_view text);
