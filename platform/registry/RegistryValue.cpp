/*
 * Lays numbers out as little-endian bytes and converts text between UTF-8 and UTF-16LE. Neither
 * converter fails on input it can't decode: U+FFFD goes in and the loop carries on, so a damaged
 * value still gives text but no longer converts back to its old bytes. Reading UTF-16 stops at the
 * first NUL, and writing it adds one.
 */
#include "platform/registry/RegistryValue.h"

RegistryValue RegistryValue::binaryNumber(std::uint32_t number)
{
    std::string bytes(4, '\0');
    // Shifting picks bytes by value, so the host's byte order doesn't matter: 0x01020304 becomes
    // 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
    return {Binary, bytes};
}

RegistryValue RegistryValue::dword(std::uint32_t number)
{
    RegistryValue value = binaryNumber(number);
    value.type = DWord;
    return value;
}

std::optional<std::string> RegistryValue::text() const
{
    if (type == String)
        return data;
    if (type == ExpandString)
        return utf16LeToUtf8(data);
    return std::nullopt;
}

namespace {

constexpr std::uint32_t Replacement = 0xFFFD;

// Expects no surrogate and nothing above 0x10FFFF, which the caller has to rule out. U+20AC takes
// the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void appendUtf16(std::string& out, std::uint32_t unit)
{
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

// The next character of UTF-8 text; a broken sequence is one U+FFFD per byte.
std::uint32_t nextCodePoint(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // A stray continuation byte has length 0. The size test also keeps the loop below from reading
    // past the end of a sequence cut short.
    if (length == 1 || length == 0 || pos + length > text.size()) {
        ++pos;
        return length == 1 ? lead : Replacement;
    }
    std::uint32_t code = lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[pos + k]);
        // Steps over the lead byte alone, so what interrupted the sequence is read again: E2 41 42
        // gives U+FFFD, then "AB".
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return Replacement;
        }
        code = code << 6 | (next & 0x3F);
    }
    pos += length;
    return code > 0x10FFFF || (code >= 0xD800 && code < 0xE000) ? Replacement : code;
}

} // namespace

// By hand rather than through a library: the store stays plain C++, so its
// parser builds into the fuzz targets, which have no Qt.
std::string utf16LeToUtf8(std::string_view bytes)
{
    std::string out;
    // An odd byte at the end is dropped.
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * i]))
            | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * i + 1])) << 8;
    };
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t unit = unitAt(i);
        if (unit == 0)
            break;
        // D83D DE00 combines to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate without
        // its partner falls through, and the next unit is then read on its own.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units) {
            const std::uint32_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low < 0xE000) {
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        appendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? Replacement : unit);
    }
    return out;
}

std::string utf8ToUtf16Le(std::string_view text)
{
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        std::uint32_t code = nextCodePoint(text, pos);
        if (code >= 0x10000) {
            // Leaves 20 bits, ten for each surrogate: 0x1F600 becomes 0xF600, split into D83D and
            // DE00.
            code -= 0x10000;
            appendUtf16(out, 0xD800 + (code >> 10));
            appendUtf16(out, 0xDC00 + (code & 0x3FF));
        } else {
            appendUtf16(out, code);
        }
    }
    // Added for empty text too, which becomes two zero bytes.
    appendUtf16(out, 0);
    return out;
}
