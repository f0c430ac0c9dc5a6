// main() for tests on a session bus of their own (offscreen widgets): the
// bus is the session bus of everything in the test that asks for one.

#include "tests/player/services/mpris/PrivateSessionBus.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>

namespace {
PrivateSessionBus* theBus = nullptr;
}

PrivateSessionBus& testBus()
{
    return *theBus;
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PrivateSessionBus privateBus;
    if (privateBus.address().isEmpty()) {
        std::fprintf(stderr, "dbus-daemon did not start\n");
        return 1;
    }
    // Before anything asks for the session bus: it is made once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", privateBus.address().toUtf8());
    theBus = &privateBus;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
