#pragma once
// The record texts' scrambler: each byte XOR the matching letter of a fixed
// four-letter key. Scrambling twice gives the text back, so both directions
// are the same routine under two names.

#include <string>
#include <string_view>

std::string encodeText(std::string_view text);
std::string decodeText(std::string_view text);

// The key, for tests that build scrambled bytes by hand.
std::string_view fieldKey();
