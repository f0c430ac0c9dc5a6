/*
 * Checks that encodeText XORs a text with a repeating four-letter key and that decodeText undoes
 * it.
 */
#include "common/FieldScrambler.h"

#include <gtest/gtest.h>

TEST(FieldScrambler, ScramblesEachByteWithTheKeyLetterOfItsPlace)
{
    const std::string key(fieldKey());
    const std::string text = "abcdefghi";
    const std::string scrambled = encodeText(text);
    ASSERT_EQ(scrambled.size(), text.size());
    // Nine letters take the key round twice and begin a third turn: byte 8 uses key[0] again.
    for (std::size_t j = 0; j < text.size(); ++j)
        EXPECT_EQ(static_cast<char>(text[j] ^ key[j % 4]), scrambled[j]) << "byte " << j;
}

TEST(FieldScrambler, TextEqualToTheKeyScramblesToZeroBytesAndReadsBack)
{
    const std::string key(fieldKey());
    const std::string scrambled = encodeText(key + key);
    // A byte XORed with itself is zero, so zero bytes are valid scrambled text.
    EXPECT_EQ(std::string(8, '\0'), scrambled);
    EXPECT_EQ(key + key, decodeText(scrambled));
}

TEST(FieldScrambler, RoundTripsEveryByteValue)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(all, decodeText(encodeText(all)));
    EXPECT_EQ("", encodeText(""));
}
