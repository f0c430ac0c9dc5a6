#include "platform/InstanceChannel.h"
#include "platform/InstanceServer.h"
#include "platform/SingleInstanceStart.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <future>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    // A later start, on a thread of its own: the running one answers from
    // this thread's event loop meanwhile.
    std::future<StartOutcome> startLater(InstanceServer& later, const QStringList& arguments,
                                         std::chrono::milliseconds patience = 5s)
    {
        return std::async(std::launch::async,
                          [&later, arguments, patience, folder = dataFolder] {
                              return claimOrHandOver(later, folder, arguments, patience);
                          });
    }

    // A socket file bound at path that nobody will accept on, as the kernel
    // keeps it for a process that is stopped; closed with the fixture.
    void listenWithoutAnswering(const QString& path)
    {
        m_silentSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        ASSERT_EQ(0, ::bind(m_silentSocket, reinterpret_cast<sockaddr*>(&address), sizeof address));
        ASSERT_EQ(0, ::listen(m_silentSocket, 4));
    }

    void TearDown() override
    {
        if (m_silentSocket >= 0)
            ::close(m_silentSocket);
        QFile::remove(InstanceChannel::socketPath(dataFolder));
    }

    TempDir data;
    const QString dataFolder = QFile::decodeName(data.path().c_str());

private:
    int m_silentSocket = -1;
};

} // namespace

TEST(InstanceChannel, ArgumentsSurviveTheWireExactly)
{
    const QStringList cases[] = {
        {},
        {QStringLiteral("http://127.0.0.1:8000/live.pls")},
        {QStringLiteral("/home/用户/我的 电台.m3u"), QStringLiteral("/tmp/a\nb.pls"), QStringLiteral("100%.ogg")},
    };
    for (const QStringList& arguments : cases) {
        const QByteArray request = InstanceChannel::encodeRequest(arguments);
        EXPECT_EQ(arguments, InstanceChannel::decodeRequest(request).value_or(QStringList{QStringLiteral("?")}));
        // Arrived in part: nothing yet, and no error.
        for (qsizetype cut = 0; cut < request.size(); ++cut)
            EXPECT_FALSE(InstanceChannel::decodeRequest(request.left(cut)).has_value()) << cut;
    }
}

TEST(InstanceChannel, WhatIsNoRequestIsRefused)
{
    const QByteArray refused[] = {
        "GET / HTTP/1.0\r\n\r\n",
        InstanceChannel::encodeRequest({QStringLiteral("a")}) + "more",
    };
    for (const QByteArray& received : refused)
        EXPECT_THROW(InstanceChannel::decodeRequest(received), std::invalid_argument) << received.constData();
}

TEST_F(SingleInstanceTest, ALaterStartHandsItsArgumentsToTheRunningOne)
{
    InstanceServer running(dataFolder);
    ASSERT_EQ(InstanceServer::Claim::First, running.claim());
    ASSERT_TRUE(running.listen());
    QList<QStringList> received;
    QObject::connect(&running, &InstanceServer::openRequested, [&](const QStringList& a) { received << a; });

    const QStringList arguments{QStringLiteral("http://radio.example/live.pls"), QStringLiteral("/tmp/乐曲.ogg")};
    InstanceServer later(dataFolder);
    auto outcome = startLater(later, arguments);
    ASSERT_TRUE(waitFor([&] { return outcome.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(StartOutcome::HandedOver, outcome.get());
    EXPECT_FALSE(later.holdsLock());
    ASSERT_TRUE(waitFor([&] { return !received.isEmpty(); }));
    EXPECT_EQ(QList<QStringList>{arguments}, received);

    // Another data folder is another player.
    TempDir otherData;
    InstanceServer other(QFile::decodeName(otherData.path().c_str()));
    EXPECT_EQ(InstanceServer::Claim::First, other.claim());
}

TEST_F(SingleInstanceTest, AfterTheRunningOneLetGoTheNextStartIsThePlayer)
{
    {
        InstanceServer first(dataFolder);
        ASSERT_EQ(InstanceServer::Claim::First, first.claim());
        ASSERT_TRUE(first.listen());
        first.release(); // its window closed: the updater starts a new player now
        InstanceServer next(dataFolder);
        EXPECT_EQ(StartOutcome::Run, claimOrHandOver(next, dataFolder, {}, 5s));
        EXPECT_TRUE(next.holdsLock());
        EXPECT_TRUE(next.listen());
    }
    // The socket of a player that crashed stays behind; the lock does not.
    listenWithoutAnswering(InstanceChannel::socketPath(dataFolder));
    InstanceServer afterCrash(dataFolder);
    EXPECT_EQ(StartOutcome::Run, claimOrHandOver(afterCrash, dataFolder, {}, 5s));
    EXPECT_TRUE(afterCrash.listen()) << "the stale socket is taken over";
    QLocalSocket probe;
    probe.connectToServer(InstanceChannel::socketPath(dataFolder));
    EXPECT_TRUE(probe.waitForConnected(1000));
}

TEST_F(SingleInstanceTest, ARunningOneThatDoesNotAnswerIsReportedAndNothingIsTaken)
{
    // A stopped player: it holds the lock, the kernel queues the connection,
    // nobody reads it.
    const int lock = ::open(QFile::encodeName(InstanceChannel::lockPath(dataFolder)).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(0, ::flock(lock, LOCK_EX | LOCK_NB));
    listenWithoutAnswering(InstanceChannel::socketPath(dataFolder));
    InstanceServer later(dataFolder);
    EXPECT_EQ(StartOutcome::NoAnswer, claimOrHandOver(later, dataFolder, {QStringLiteral("http://a.example/")}, 300ms));
    EXPECT_FALSE(later.holdsLock());

    // Not listening at all (hung before its window came): the same.
    QFile::remove(InstanceChannel::socketPath(dataFolder));
    EXPECT_EQ(StartOutcome::NoAnswer, claimOrHandOver(later, dataFolder, {}, 300ms));
    ::close(lock);
}

TEST_F(SingleInstanceTest, ARequestWhoseSenderGaveUpIsNotCarriedOut)
{
    InstanceServer running(dataFolder);
    ASSERT_EQ(InstanceServer::Claim::First, running.claim());
    ASSERT_TRUE(running.listen());
    int requests = 0;
    QObject::connect(&running, &InstanceServer::openRequested, [&] { ++requests; });

    // Sent while the player was stopped; the sender said "no answer" and ended.
    {
        QLocalSocket sender;
        sender.connectToServer(InstanceChannel::socketPath(dataFolder));
        ASSERT_TRUE(sender.waitForConnected(1000));
        sender.write(InstanceChannel::encodeRequest({QStringLiteral("http://late.example/")}));
        ASSERT_TRUE(sender.waitForBytesWritten(1000));
        sender.abort();
    }
    // The player runs again.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(0, requests);
}

TEST_F(SingleInstanceTest, AnOversizedRequestIsCutOffUnanswered)
{
    InstanceServer running(dataFolder);
    ASSERT_EQ(InstanceServer::Claim::First, running.claim());
    ASSERT_TRUE(running.listen());
    int requests = 0;
    QObject::connect(&running, &InstanceServer::openRequested, [&] { ++requests; });

    QLocalSocket client;
    client.connectToServer(InstanceChannel::socketPath(dataFolder));
    ASSERT_TRUE(client.waitForConnected(1000));
    const QByteArray endless = InstanceChannel::encodeRequest({}).left(14) + QByteArray(64 * 1024, 'x');
    for (int i = 0; i < 20 && client.state() == QLocalSocket::ConnectedState; ++i) {
        client.write(endless);
        waitFor([&] { return client.bytesToWrite() == 0 || client.state() != QLocalSocket::ConnectedState; });
    }
    EXPECT_TRUE(waitFor([&] { return client.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(0, client.bytesAvailable());
    EXPECT_EQ(0, requests);
}

// The socket file is the user's alone, replaces whatever was left at its
// place and goes when the player lets go.
TEST_F(SingleInstanceTest, TheSocketIsTheUsersAloneAndGoesWithTheRelease)
{
    const QByteArray path = QFile::encodeName(InstanceChannel::socketPath(dataFolder));
    {
        QFile leftover(QFile::decodeName(path));
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }
    InstanceServer running(dataFolder);
    ASSERT_EQ(InstanceServer::Claim::First, running.claim());
    ASSERT_TRUE(running.listen());
    struct stat status {};
    ASSERT_EQ(0, ::stat(path.constData(), &status));
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(0600u, status.st_mode & 07777u);
    running.release();
    EXPECT_NE(0, ::access(path.constData(), F_OK)) << "the socket file stayed";
}

// Another user who reaches the socket is cut off before a byte is read:
// nothing is opened, nothing answered.
TEST_F(SingleInstanceTest, AnotherUsersRequestIsCutOffUnread)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    InstanceServer running(dataFolder);
    ASSERT_EQ(InstanceServer::Claim::First, running.claim());
    ASSERT_TRUE(running.listen());
    const QByteArray path = QFile::encodeName(InstanceChannel::socketPath(dataFolder));
    int requests = 0;
    QObject::connect(&running, &InstanceServer::openRequested, [&] { ++requests; });
    const QByteArray request = InstanceChannel::encodeRequest({QStringLiteral("http://example.invalid/")});

    // The other user: connects, sends a whole request and tells how it ended
    // (0: cut off unanswered, 1: could not connect, 2: answered, 3: could
    // not become another user). It reaches the user's private folder with
    // the user's file access; the connection carries its own identity.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setegid(65534) != 0 || ::seteuid(65534) != 0)
            ::_exit(3);
        ::setfsgid(0);
        ::setfsuid(0);
        const int handle = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        if (::connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(1);
        (void)::send(handle, request.constData(), static_cast<std::size_t>(request.size()), MSG_NOSIGNAL);
        char answer[8];
        ::_exit(::recv(handle, answer, sizeof answer, 0) > 0 ? 2 : 0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    bool ended = false;
    ASSERT_TRUE(waitFor([&] { return ended || (ended = ::waitpid(child, &status, WNOHANG) == child); }));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "1: could not connect, 2: answered, 3: could not become another user";
    QCoreApplication::processEvents();
    EXPECT_EQ(0, requests);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
