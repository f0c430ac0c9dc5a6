/*
 * Checks the transfer size text: bytes over 1024, rounded to one decimal, so 1023 reads 1.0Kb and
 * 51 reads 0.0Kb, even with a total of 0.
 */
#include "updater/SizeText.h"

#include <gtest/gtest.h>

TEST(SizeText, KilobytesWithOneDecimal)
{
    const struct {
        qint64 count, total;
        const char* text;
    } cases[] = {
        {0, 0, "0.0Kb(共0.0Kb)"},
        {12800, 49152, "12.5Kb(共48.0Kb)"},
        {49152, 49152, "48.0Kb(共48.0Kb)"},
        {1023, 1024, "1.0Kb(共1.0Kb)"},
        {51, 1024, "0.0Kb(共1.0Kb)"},
        {10485760, 0, "10240.0Kb(共0.0Kb)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromUtf8(c.text), transferSizeText(c.count, c.total)) << c.count << '/' << c.total;
}
