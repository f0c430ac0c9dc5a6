#include "TempDir.h"
#include "UpdateFormU.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <sys/stat.h>

int main(int argc, char** argv)
{
    // The players started here find each other, and the updater finds them,
    // through sockets in the runtime folder: a private one keeps other
    // players of this user out of the test, and the test's out of theirs.
    TempDir runtime;
    ::chmod(runtime.Path().c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.Path().string()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(UpdaterTitle));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
