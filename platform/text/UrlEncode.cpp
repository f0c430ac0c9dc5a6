/*
 * Encodes byte by byte with no notion of characters, so a multi-byte character becomes one escape
 * per byte.
 */
#include "platform/text/UrlEncode.h"

std::string urlEncode(std::string_view s)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size() * 3);
    for (const char ch : s) {
        // Where char is signed, a byte such as 0xB5 would be negative and index outside hex.
        const auto byte = static_cast<unsigned char>(ch);
        const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z')
            || (byte >= 'a' && byte <= 'z') || byte == '*' || byte == '-' || byte == '.' || byte == '@'
            || byte == '_';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}
