/*
 * Scrambles text by a repeating XOR over a copy, with the key fixed at build time.
 */
#include "common/FieldScrambler.h"

#ifndef ONDALO_FIELD_KEY
#error "ONDALO_FIELD_KEY must be set by the build"
#endif

namespace {
constexpr std::string_view Key = ONDALO_FIELD_KEY;
static_assert(Key.size() == 4, "the field key has exactly four letters");
} // namespace

std::string_view fieldKey()
{
    return Key;
}

std::string encodeText(std::string_view text)
{
    std::string result(text);
    // The key restarts every four bytes, so result[5] meets Key[1]; the length never changes.
    for (std::size_t j = 0; j < result.size(); ++j)
        result[j] = static_cast<char>(result[j] ^ Key[j % 4]);
    return result;
}

std::string decodeText(std::string_view text)
{
    return encodeText(text);
}
