/*
 * Checks that EncodeText XORs a text with the four-letter FieldKey, repeated as needed, and that
 * DecodeText restores it.
 */
#include "KeyU.h"

#include <gtest/gtest.h>

TEST(KeyU, ScramblesEachByteWithTheKeyLetterOfItsPlace)
{
    const std::string key(FieldKey());
    const std::string text = "abcdefghi";
    const std::string scrambled = EncodeText(text);
    ASSERT_EQ(scrambled.size(), text.size());
    for (std::size_t j = 0; j < text.size(); ++j)
        EXPECT_EQ(static_cast<char>(text[j] ^ key[j % 4]), scrambled[j]) << "byte " << j;
}

TEST(KeyU, TextEqualToTheKeyScramblesToZeroBytesAndReadsBack)
{
    const std::string key(FieldKey());
    const std::string scrambled = EncodeText(key + key);
    // Equal bytes XOR to zero, so decoding must go by the string's size and not stop at a zero
    // byte.
    EXPECT_EQ(std::string(8, '\0'), scrambled);
    EXPECT_EQ(key + key, DecodeText(scrambled));
}

TEST(KeyU, RoundTripsEveryByteValue)
{
    // Includes zero and the bytes above 127.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(all, DecodeText(EncodeText(all)));
    EXPECT_EQ("", EncodeText(""));
}
