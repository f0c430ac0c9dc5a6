// An error escaping an event handler reaches the error box; the program goes on.

#include "platform/ErrorBoxApplication.h"
#include "tests/support/ScriptedDialogs.h"

#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
// Set by main before the tests run; it points to the dialogs there, which outlive them.
ScriptedDialogs* g_dialogs = nullptr;
} // namespace

TEST(ErrorBoxApplication, ShowsTheErrorOfAHandlerAndGoesOn)
{
    g_dialogs->clearAsked();
    QPushButton button;
    int clicks = 0;
    // Only the first click throws, so one box is expected for two clicks.
    QObject::connect(&button, &QPushButton::clicked, [&clicks] {
        if (++clicks == 1)
            throw std::runtime_error("不能打开文件 /x/dtlb.dat");
    });
    // Through the event loop, as a user's click or a timer would.
    QTimer::singleShot(0, &button, [&button] { button.click(); });
    QTimer::singleShot(0, &button, [&button] { button.click(); });
    // Queued last, so both clicks are handled before the loop ends.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
    EXPECT_EQ(2, clicks) << "the second event still ran";
    ASSERT_EQ(1u, g_dialogs->asked().size());
    // The message ends in a letter, so the box text has gained a full stop.
    EXPECT_EQ(QStringLiteral("不能打开文件 /x/dtlb.dat."), g_dialogs->asked().front().text);
    EXPECT_EQ(QStringLiteral("云雀星网络收音机"), g_dialogs->asked().front().caption);
    EXPECT_EQ(MessageIcon::Error, g_dialogs->asked().front().icon);
}

int main(int argc, char** argv)
{
    // Has to be set before the application object is built, which is when Qt chooses its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ErrorBoxApplication app(argc, argv);
    // The error box takes its caption from this name.
    QApplication::setApplicationDisplayName(QStringLiteral("云雀星网络收音机"));
    ScriptedDialogs dialogs;
    g_dialogs = &dialogs;
    app.setDialogs(&dialogs);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
