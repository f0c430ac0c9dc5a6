#include "CloseRequestClient.h"
#include "CloseRequestServer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

const QString Title = QStringLiteral("关闭请求测试窗口");

} // namespace

TEST(CloseRequest, ClientFindsTheWindowAndWaitsUntilTheRequestIsHandled)
{
    int handled = 0;
    bool stayOpen = true;
    CloseRequestServer* serverPointer = nullptr;
    CloseRequestServer server(Title, [&] {
        ++handled;
        if (!stayOpen)
            serverPointer->StopListening();
    });
    serverPointer = &server;
    ASSERT_TRUE(server.Listen());

    CloseRequestClient client(Title);
    ASSERT_EQ(1, client.RunningWindows().size());
    EXPECT_FALSE(CloseRequestClient(QStringLiteral("another title")).AnyRunning());

    // The window refuses to close (a failed save): a second request runs it again.
    client.RequestCloseAll();
    EXPECT_EQ(1, handled);
    EXPECT_TRUE(client.AnyRunning());

    stayOpen = false;
    client.RequestCloseAll();
    EXPECT_EQ(2, handled);
    EXPECT_FALSE(client.AnyRunning());
}

TEST(CloseRequest, AbortedClientSendsNothing)
{
    int handled = 0;
    CloseRequestServer server(Title, [&] { ++handled; });
    ASSERT_TRUE(server.Listen());
    CloseRequestClient client(Title);
    client.Abort();
    client.RequestCloseAll();
    EXPECT_EQ(0, handled);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
