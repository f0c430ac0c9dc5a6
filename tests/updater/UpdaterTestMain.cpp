#include "tests/support/TempDir.h"
#include "updater/UpdaterWindow.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <sys/stat.h>

int main(int argc, char** argv)
{
    // Players find each other, and the updater finds them, through sockets
    // in the runtime folder: a private one keeps this user's own players out
    // of the tests (the jobs close running players), and the tests' out of theirs.
    TempDir runtime;
    ::chmod(runtime.path().c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path().string()));
    // Offscreen unless told otherwise: test discovery runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(UpdaterTitle));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
