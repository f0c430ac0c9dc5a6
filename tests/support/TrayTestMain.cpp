// main() for tests that need a real notification area: the X display named
// by ONDALO_TRAY_DISPLAY (Xvfb with trayer). Without it the tests run
// offscreen, where they skip.

#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const QByteArray display = qgetenv("ONDALO_TRAY_DISPLAY");
    if (!display.isEmpty()) {
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    qRegisterMetaType<QMenu*>();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
