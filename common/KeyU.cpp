/*
 * Turns text into its XOR-scrambled form and back through one shared loop, using a build-time key.
 */
#include "KeyU.h"

#ifndef ONDALO_FIELD_KEY
#error "ONDALO_FIELD_KEY must be set by the build"
#endif

namespace {
constexpr std::string_view Key = ONDALO_FIELD_KEY;
// EncodeText indexes with j % 4, so a shorter key would be read past its end.
static_assert(Key.size() == 4, "the field key has exactly four letters");
} // namespace

std::string_view FieldKey()
{
    return Key;
}

std::string EncodeText(std::string_view text)
{
    std::string result(text);
    for (std::size_t j = 0; j < result.size(); ++j)
        result[j] = static_cast<char>(result[j] ^ Key[j % 4]);
    return result;
}

std::string DecodeText(std::string_view text)
{
    return EncodeText(text);
}
