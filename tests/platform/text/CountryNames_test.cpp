/*
 * Looks up each code and language pair from one table, where an empty expected name means that no
 * country may be found.
 */
#include "platform/text/CountryNames.h"

#include <gtest/gtest.h>

TEST(CountryNames, NamesCountriesInTheLanguageAsked)
{
    // Lower-case cn must match as CN does, while an empty, three-letter, digit-bearing or
    // non-ASCII code must give an empty name.
    const struct {
        const char* code;
        const char* language;
        const char* name;
    } cases[] = {
        {"CN", "zh", "中国"},          {"cn", "zh", "中国"},         {"DE", "zh", "德国"},
        {"US", "zh", "美国"},          {"GB", "zh", "英国"},         {"CN", "en", "China"},
        {"DE", "en", "Germany"},       {"JP", "en", "Japan"},        {"ZZ", "zh", ""},
        {"QQ", "en", ""},              {"", "zh", ""},               {"CHN", "zh", ""},
        {"C1", "zh", ""},              {"中国", "zh", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromUtf8(c.name), CountryNames::name(QString::fromUtf8(c.code), QString::fromUtf8(c.language)))
            << c.code << " in " << c.language;
}
