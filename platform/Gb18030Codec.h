#pragma once
// Texts of the data files are bytes in the GB18030 code page (a superset of
// GB2312 and GBK); the windows work with QString. This is the one crossing.

#include <QString>

#include <string>
#include <string_view>

class Gb18030Codec {
public:
    // Undecodable bytes become U+FFFD; the lone byte 0x80 reads as the euro
    // sign, as the Chinese Windows code page has it.
    static QString toUnicode(std::string_view bytes);
    // GB18030 spells every Unicode character, so nothing is lost.
    static std::string fromUnicode(const QString& text);
    // The longest start of text, in whole characters, whose bytes fit in maxBytes.
    static QString fitBytes(const QString& text, std::size_t maxBytes);
};
