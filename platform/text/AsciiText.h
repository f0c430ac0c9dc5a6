#pragma once
// Byte-wise ASCII helpers for the plain-text formats the programs read
// (settings, registry exports, station text, upgrade and banner lists,
// playlists). Only ASCII letters fold and only the bytes asked for trim, so a
// byte of a GB18030 or UTF-8 character is never taken for one; the C
// library's isspace and tolower would follow the locale instead.

#include <string>
#include <string_view>

namespace AsciiText {

// A space or a tab: what separates the words of a line.
constexpr bool isSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// A space or any control byte below it: line ends and NULs too.
constexpr bool isSpaceOrControl(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

constexpr char toLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string toLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = toLower(c);
    return lower;
}

template <class Trimmed>
constexpr std::string_view trimStart(std::string_view text, Trimmed isTrimmed)
{
    while (!text.empty() && isTrimmed(text.front()))
        text.remove_prefix(1);
    return text;
}

template <class Trimmed>
constexpr std::string_view trimEnd(std::string_view text, Trimmed isTrimmed)
{
    while (!text.empty() && isTrimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

template <class Trimmed>
constexpr std::string_view trim(std::string_view text, Trimmed isTrimmed)
{
    return trimEnd(trimStart(text, isTrimmed), isTrimmed);
}

// Spaces and tabs off both ends.
constexpr std::string_view trimSpacesAndTabs(std::string_view text)
{
    return trim(text, isSpaceOrTab);
}

constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (toLower(a[i]) != toLower(b[i]))
            return false;
    return true;
}

constexpr bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

} // namespace AsciiText
