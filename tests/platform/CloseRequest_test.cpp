#include "platform/CloseRequestChannel.h"
#include "platform/CloseRequestClient.h"
#include "platform/CloseRequestServer.h"
#include "platform/LocalServer.h"
#include "tests/support/WaitFor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>

#include <gtest/gtest.h>

namespace {

// A title of its own for each test: ctest runs the tests side by side in one
// runtime folder, and a client asks every window with its title.
QString testTitle()
{
    return QStringLiteral("关闭请求测试窗口 ")
        + QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// Sends the requests, then runs the event loop until the client is done.
void requestCloseAndWait(CloseRequestClient& client)
{
    bool handled = false;
    const QMetaObject::Connection connection =
        QObject::connect(&client, &CloseRequestClient::allHandled, [&] { handled = true; });
    client.requestCloseAll();
    EXPECT_TRUE(waitFor([&] { return handled; }));
    QObject::disconnect(connection);
}

} // namespace

TEST(CloseRequest, ClientFindsTheWindowAndWaitsUntilTheRequestIsHandled)
{
    int handled = 0;
    bool stayOpen = true;
    const QString title = testTitle();
    CloseRequestServer* serverPointer = nullptr;
    CloseRequestServer server(title, [&] {
        ++handled;
        if (!stayOpen)
            serverPointer->stopListening();
    });
    serverPointer = &server;
    ASSERT_TRUE(server.listen());

    CloseRequestClient client(title);
    ASSERT_EQ(1, client.runningWindows().size());
    EXPECT_FALSE(CloseRequestClient(QStringLiteral("another title")).anyRunning());

    // The window refuses to close (a failed save): a second request runs it again.
    requestCloseAndWait(client);
    EXPECT_EQ(1, handled);
    EXPECT_TRUE(client.anyRunning());

    stayOpen = false;
    requestCloseAndWait(client);
    EXPECT_EQ(2, handled);
    EXPECT_FALSE(client.anyRunning());
}

TEST(CloseRequest, AbortedClientSendsNothing)
{
    int handled = 0;
    const QString title = testTitle();
    CloseRequestServer server(title, [&] { ++handled; });
    ASSERT_TRUE(server.listen());
    CloseRequestClient client(title);
    client.abort();
    requestCloseAndWait(client);
    EXPECT_EQ(0, handled);
}

// The closing sequence may ask the user first and wait for the answer longer
// than a silent connection is kept: the requester still hears its end.
TEST(CloseRequest, AnAnswerThatTakesTheUserLongerThanTheSilenceLimitStillComes)
{
    const QString title = testTitle();
    CloseRequestServer server(title, [] {
        QElapsedTimer asking; // the question box's own event loop meanwhile
        asking.start();
        while (asking.elapsed() < LocalServer::SilenceLimit.count() + 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    });
    ASSERT_TRUE(server.listen());
    QLocalSocket requester;
    requester.connectToServer(CloseRequestChannel::socketPath(title, QCoreApplication::applicationPid()));
    ASSERT_TRUE(requester.waitForConnected(1000));
    requester.write(CloseRequestChannel::Request);
    EXPECT_TRUE(waitFor([&] { return requester.canReadLine() || requester.state() != QLocalSocket::ConnectedState; },
                        20000));
    EXPECT_EQ(QByteArray(CloseRequestChannel::Answer), requester.readLine());
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
