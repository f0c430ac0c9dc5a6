// main() for the banner's web browser tests: the web engine needs a real
// display, the X display named by ONDALO_TRAY_DISPLAY; without it the tests
// skip. The user's folders point into a fresh folder, so that the tests can
// see whether the engine writes anything there.

#include "tests/support/TempDir.h"

#include <QApplication>

#include <gtest/gtest.h>

const TempDir* userHome = nullptr;

int main(int argc, char** argv)
{
    const TempDir home;
    userHome = &home;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, QByteArray::fromStdString(home.path().string()));
    // The engine's sandbox refuses to run as root, as tests may run.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const QByteArray display = qgetenv("ONDALO_TRAY_DISPLAY");
    if (!display.isEmpty()) {
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // No Qt::AA_ShareOpenGLContexts here: as in the player, the banner sets
    // it up when it loads its browser.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
