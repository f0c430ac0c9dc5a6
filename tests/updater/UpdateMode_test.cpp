/*
 * Checks with a table how the argument list picks the updater's mode: just the first argument
 * counts, and anything but an exact "online" or "import", an empty list included, means Upgrade.
 */
#include "updater/UpdateMode.h"

#include <gtest/gtest.h>

TEST(UpdateMode, TheFirstArgumentComparedExactly)
{
    const std::pair<QStringList, UpdateMode> cases[] = {
        {{}, UpdateMode::Upgrade},
        {{QStringLiteral("online")}, UpdateMode::Online},
        {{QStringLiteral("import")}, UpdateMode::Import},
        {{QStringLiteral("Online")}, UpdateMode::Upgrade},
        {{QStringLiteral("IMPORT")}, UpdateMode::Upgrade},
        {{QStringLiteral(" online")}, UpdateMode::Upgrade},
        {{QString()}, UpdateMode::Upgrade},
        {{QStringLiteral("online"), QStringLiteral("import")}, UpdateMode::Online},
        {{QStringLiteral("-x"), QStringLiteral("online")}, UpdateMode::Upgrade},
    };
    // The joined arguments name the failing row, as in -x|online.
    for (const auto& [arguments, mode] : cases)
        EXPECT_EQ(mode, modeFromArguments(arguments)) << arguments.join(QLatin1Char('|')).toStdString();
}
