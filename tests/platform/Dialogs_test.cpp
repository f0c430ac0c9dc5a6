/*
 * Checks the text an error box shows: a full stop is added only when the last character sorts
 * after it.
 */
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

TEST(Dialogs, ErrorBoxAddsAFullStopAfterCharactersThatSortAfterIt)
{
    // The digit 5 (0x35) sorts after the stop (0x2E) and gets one; the quotation mark (0x22),
    // comma (0x2C) and blank (0x20) do not.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("写 /a/Ondalo.ini 失败"), QStringLiteral("写 /a/Ondalo.ini 失败.")},
        {QStringLiteral("Invalid level (3) for item \"x\""), QStringLiteral("Invalid level (3) for item \"x\"")},
        {QStringLiteral("ends with a letter"), QStringLiteral("ends with a letter.")},
        {QStringLiteral("ends with a stop."), QStringLiteral("ends with a stop.")},
        {QStringLiteral("ends with a digit 5"), QStringLiteral("ends with a digit 5.")},
        {QStringLiteral("ends with a comma,"), QStringLiteral("ends with a comma,")},
        {QStringLiteral("ends with a blank "), QStringLiteral("ends with a blank ")},
        {QString(), QString()},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(shown, errorBoxText(message)) << message.toStdString();
}
