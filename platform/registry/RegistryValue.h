#pragma once
// One typed value of the settings registry. Strings are held as UTF-8 text;
// every other type keeps its bytes exactly as they were stored.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct RegistryValue {
    // The type numbers that stored files carry.
    enum Type : std::uint32_t {
        None = 0,
        String = 1,       // text (UTF-8 here)
        ExpandString = 2, // text with variables, kept as UTF-16LE bytes
        Binary = 3,
        DWord = 4,        // four bytes, little-endian
        MultiString = 7,
        QWord = 11,
    };

    std::uint32_t type = None;
    std::string data; // UTF-8 for String, the stored bytes otherwise

    static RegistryValue string(std::string_view text) { return {String, std::string(text)}; }
    static RegistryValue binary(std::string_view bytes) { return {Binary, std::string(bytes)}; }
    // Four bytes, little-endian: how a 32-bit number is stored as binary data.
    static RegistryValue binaryNumber(std::uint32_t number);
    static RegistryValue dword(std::uint32_t number);

    bool isText() const { return type == String || type == ExpandString; }
    // The text of a String or ExpandString value; nothing for other types.
    std::optional<std::string> text() const;

    bool operator==(const RegistryValue& other) const { return type == other.type && data == other.data; }
};

// UTF-16LE bytes (up to the first NUL character) as UTF-8; broken
// surrogates become U+FFFD.
std::string utf16LeToUtf8(std::string_view bytes);
// UTF-8 text as UTF-16LE bytes with a terminating NUL character.
std::string utf8ToUtf16Le(std::string_view text);
