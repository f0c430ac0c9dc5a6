#include "platform/InstanceChannel.h"
#include "platform/InstanceClient.h"
#include "platform/InstanceServer.h"
#include "platform/LocalServer.h"
#include "platform/PrivateFolder.h"
#include "platform/SingleInstanceStart.h"
#include "tests/player/playback/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <pwd.h>

#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr uid_t Nobody = 65534;

sockaddr_un socketAddress(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return address;
}

// In a forked child run as root: becomes nobody, keeping the user's file
// access; what it connects or listens on carries nobody's identity.
bool actAsNobody()
{
    if (::setegid(Nobody) != 0 || ::seteuid(Nobody) != 0)
        return false;
    ::setfsgid(0);
    ::setfsuid(0);
    return true;
}

// A client socket connected to path, or -1.
int connectTo(const QString& path)
{
    const int handle = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_un address = socketAddress(QFile::encodeName(path));
    if (::connect(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(handle);
        return -1;
    }
    return handle;
}

// True once the other end has closed the connection.
bool closedByPeer(int handle)
{
    char byte;
    return ::recv(handle, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// The lock of a running player, held as a stopped or foreign one holds it.
int holdLock(const QString& dataFolder)
{
    const int lock = ::open(QFile::encodeName(InstanceChannel::lockPath(dataFolder)).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_EQ(0, ::flock(lock, LOCK_EX | LOCK_NB));
    return lock;
}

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
    int silentSocket() const { return m_silentSocket; }

    // The running player, keeping what later starts hand it in opened.
    void runPlayer()
    {
        player = std::make_unique<InstanceServer>(dataFolder);
        ASSERT_EQ(InstanceServer::Claim::First, player->claim());
        ASSERT_TRUE(player->listen());
        QObject::connect(player.get(), &InstanceServer::openRequested, [this](const QStringList& a) { opened << a; });
    }

    void TearDown() override
    {
        if (m_silentSocket >= 0)
            ::close(m_silentSocket);
        QFile::remove(InstanceChannel::socketPath(dataFolder));
    }

    TempDir data;
    const QString dataFolder = QFile::decodeName(data.path().c_str());
    std::unique_ptr<InstanceServer> player;
    QList<QStringList> opened;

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
        EXPECT_EQ(arguments, InstanceChannel::decodeRequest(request)
                                 .value_or(InstanceChannel::Request{{QStringLiteral("?")}, {}})
                                 .arguments);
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

// The activation token travels with the arguments; a request without one
// is the one a player from before tokens reads.
TEST(InstanceChannel, TheActivationTokenSurvivesTheWireAndIsLeftOutWithoutOne)
{
    const struct {
        QStringList arguments;
        const char* token;
    } cases[] = {
        {{}, "weston-1234_TIME5678"},
        {{QStringLiteral("http://127.0.0.1:8000/live.pls"), QStringLiteral("/tmp/a\nb.pls")}, "a b\n%2F/令牌"},
        {{QStringLiteral("http://127.0.0.1:8000/live.pls")}, ""},
    };
    for (const auto& c : cases) {
        const QString token = QString::fromUtf8(c.token);
        const QByteArray request = InstanceChannel::encodeRequest(c.arguments, token);
        const std::optional<InstanceChannel::Request> decoded = InstanceChannel::decodeRequest(request);
        ASSERT_TRUE(decoded.has_value()) << c.token;
        EXPECT_EQ(c.arguments, decoded->arguments) << c.token;
        EXPECT_EQ(token, decoded->activationToken);
        for (qsizetype cut = 0; cut < request.size(); ++cut)
            EXPECT_FALSE(InstanceChannel::decodeRequest(request.left(cut)).has_value()) << cut;
        if (token.isEmpty()) {
            EXPECT_EQ(InstanceChannel::encodeRequest(c.arguments), request) << "the request of a player before tokens";
        }
    }
    EXPECT_THROW(InstanceChannel::decodeRequest("ONDALO-OPEN 2\n\n"), std::invalid_argument) << "a token header without a token";
    EXPECT_THROW(InstanceChannel::decodeRequest("ONDALO-OPEN 3\n\n"), std::invalid_argument);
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

TEST_F(SingleInstanceTest, TheRunningOneGetsTheLaterStartsActivationToken)
{
    InstanceServer running(dataFolder);
    ASSERT_EQ(InstanceServer::Claim::First, running.claim());
    ASSERT_TRUE(running.listen());
    QStringList tokens;
    QObject::connect(&running, &InstanceServer::openRequested,
                     [&](const QStringList&, const QString& token) { tokens << token; });
    const QString token = QStringLiteral("token-of-the-later-start");
    InstanceServer later(dataFolder);
    auto outcome = std::async(std::launch::async, [&] {
        return claimOrHandOver(later, dataFolder, {QStringLiteral("http://radio.example/")}, 5s, token);
    });
    ASSERT_TRUE(waitFor([&] { return outcome.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(StartOutcome::HandedOver, outcome.get());
    ASSERT_TRUE(waitFor([&] { return !tokens.isEmpty(); }));
    EXPECT_EQ(QStringList{token}, tokens);
}

// A player from before tokens (still running after an install) refuses a
// request with one: the start asks again without it, and is taken.
TEST_F(SingleInstanceTest, APlayerBeforeTokensGetsTheArgumentsWithoutTheToken)
{
    const int lock = holdLock(dataFolder);
    listenWithoutAnswering(InstanceChannel::socketPath(dataFolder));
    const QByteArray tokenless = InstanceChannel::encodeRequest({QStringLiteral("http://radio.example/")});
    std::vector<QByteArray> requests;
    std::thread oldPlayer([&] {
        for (int answered = 0; answered < 2;) {
            const int taken = ::accept(silentSocket(), nullptr, nullptr);
            QByteArray request;
            char chunk[256];
            for (ssize_t count; !request.endsWith("\n\n") && (count = ::recv(taken, chunk, sizeof chunk, 0)) > 0;)
                request.append(chunk, count);
            requests.push_back(request);
            ++answered;
            if (request == tokenless) // it knows no other kind
                (void)::send(taken, InstanceChannel::Answer, std::strlen(InstanceChannel::Answer), MSG_NOSIGNAL);
            ::close(taken);
        }
    });
    InstanceServer later(dataFolder);
    EXPECT_EQ(StartOutcome::HandedOver,
              claimOrHandOver(later, dataFolder, {QStringLiteral("http://radio.example/")}, 5s, QStringLiteral("t")));
    oldPlayer.join();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(InstanceChannel::encodeRequest({QStringLiteral("http://radio.example/")}, QStringLiteral("t")), requests[0]);
    EXPECT_EQ(tokenless, requests[1]);
    ::close(lock);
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
        if (!actAsNobody())
            ::_exit(3);
        const int handle = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = socketAddress(path);
        if (::connect(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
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

// A runtime folder that another user made, or a link, is never used: no
// second player on the same data folder, and nothing handed to what is there.
TEST_F(SingleInstanceTest, ARuntimeFolderThatIsNotTheUsersAloneStopsTheStart)
{
    struct Case {
        const char* what;
        bool needsRoot; // only root can give a folder to another user
        // Makes the folder at its place; returns what a start must leave as it was.
        std::function<std::filesystem::path(const std::filesystem::path& temp, const std::filesystem::path& runtime)>
            make;
        bool runtimeVariable; // XDG_RUNTIME_DIR names runtime
    };
    const auto plantedFolder = [](const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        writeBytes(folder / "player-0000000000000000.lock", "");
        writeBytes(folder / "player-0000000000000000.socket", "");
        std::filesystem::permissions(folder, std::filesystem::perms::all);
        EXPECT_EQ(0, ::chown(folder.c_str(), Nobody, Nobody));
        return folder;
    };
    const Case cases[] = {
        {"the runtime folder's own folder made by another user, open to all", true,
         [&](const std::filesystem::path&, const std::filesystem::path& runtime) { return plantedFolder(runtime / "ondalo"); },
         true},
        {"no runtime folder, and the fallback made first by another user", true,
         [&](const std::filesystem::path& temp, const std::filesystem::path&) {
             // The one Qt falls back to is another user's as well: Qt refuses it.
             const std::filesystem::path qtFallback = temp / (std::string("runtime-") + ::getpwuid(::getuid())->pw_name);
             std::filesystem::create_directory(qtFallback);
             EXPECT_EQ(0, ::chown(qtFallback.c_str(), Nobody, Nobody));
             plantedFolder(temp / ("ondalo-" + std::to_string(::getuid())));
             return plantedFolder(temp / ("ondalo-" + std::to_string(::getuid())) / "ondalo");
         },
         false},
        {"a link to a folder of the user's", false,
         [](const std::filesystem::path& temp, const std::filesystem::path& runtime) {
             std::filesystem::create_directory(temp / "elsewhere");
             std::filesystem::create_directory_symlink(temp / "elsewhere", runtime / "ondalo");
             return temp / "elsewhere";
         },
         true},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        TempDir temp;
        const std::filesystem::path runtime = temp / "runtime";
        std::filesystem::create_directory(runtime, temp.path());
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        ScopedEnvironment environment;
        environment.set("TMPDIR", QFile::encodeName(QString::fromStdString(temp.path().string())));
        if (c.runtimeVariable)
            environment.set("XDG_RUNTIME_DIR", QFile::encodeName(QString::fromStdString(runtime.string())));
        else
            environment.unset("XDG_RUNTIME_DIR");
        const std::filesystem::path planted = c.make(temp.path(), runtime);
        const auto before = std::distance(std::filesystem::directory_iterator(planted), std::filesystem::directory_iterator());

        InstanceServer start(dataFolder);
        EXPECT_THROW(claimOrHandOver(start, dataFolder, {QStringLiteral("http://a.example/?token=secret")}, 300ms),
                     PrivateFolderError)
            << c.what;
        EXPECT_FALSE(start.holdsLock()) << c.what;
        EXPECT_EQ(before, std::distance(std::filesystem::directory_iterator(planted), std::filesystem::directory_iterator()))
            << c.what;
    }
}

// A start hands its arguments (addresses and files, tokens in them) only to
// a listener of its own user: one of another user's gets nothing, and the
// start ends without a player of its own.
TEST_F(SingleInstanceTest, AListenerOfAnotherUserIsSentNothing)
{
    const QStringList arguments{QStringLiteral("http://radio.example/live?token=secret")};
    const int lock = holdLock(dataFolder);
    listenWithoutAnswering(InstanceChannel::socketPath(dataFolder));
    // The listener as seen by a start that expects another user.
    EXPECT_EQ(InstanceClient::Result::OtherUser,
              InstanceClient::handOver(dataFolder, arguments, std::chrono::steady_clock::now() + 2s, ::getuid() + 1));
    const int taken = ::accept(silentSocket(), nullptr, nullptr);
    ASSERT_GE(taken, 0);
    char received[256];
    EXPECT_EQ(0, ::recv(taken, received, sizeof received, 0)) << "the start sent something";
    ::close(taken);
    ::close(lock);
}

TEST_F(SingleInstanceTest, AListenerThatRunsAsAnotherUserIsSentNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to listen as another user";
    const int lock = holdLock(dataFolder);
    const QByteArray path = QFile::encodeName(InstanceChannel::socketPath(dataFolder));
    int ready[2];
    ASSERT_EQ(0, ::pipe(ready));
    // The other user: listens, and ends with the number of bytes it was sent
    // (100: it could not listen).
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);
        if (!actAsNobody())
            ::_exit(100);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = socketAddress(path);
        if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 4) != 0)
            ::_exit(100);
        (void)::write(ready[1], "1", 1);
        const int taken = ::accept(listener, nullptr, nullptr);
        char received[256];
        ssize_t total = 0;
        for (ssize_t count; (count = ::recv(taken, received, sizeof received, 0)) > 0;)
            total += count;
        ::_exit(static_cast<int>(std::min<ssize_t>(total, 99)));
    }
    ASSERT_GT(child, 0);
    ::close(ready[1]);
    char byte;
    ASSERT_EQ(1, ::read(ready[0], &byte, 1)) << "the other user could not listen";
    ::close(ready[0]);

    InstanceServer later(dataFolder);
    EXPECT_EQ(StartOutcome::OtherUser,
              claimOrHandOver(later, dataFolder, {QStringLiteral("http://radio.example/live?token=secret")}, 5s));
    EXPECT_FALSE(later.holdsLock());
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "bytes sent to the other user's listener";
    ::close(lock);
}

// A client of the user's own that opens connection after connection and
// sends nothing holds no more than the cap of the player's handles, and
// only for a while: a later start gets through all the same.
TEST_F(SingleInstanceTest, AFloodOfSilentConnectionsKeepsNeitherHandlesNorALaterStart)
{
    ASSERT_NO_FATAL_FAILURE(runPlayer());

    std::vector<int> flood;
    const int total = 3 * LocalServer::MaxConnections;
    const auto closedCount = [&] { return int(std::count_if(flood.begin(), flood.end(), closedByPeer)); };
    for (int i = 0; i < total; ++i) {
        // Taken in rounds as the backlog fills.
        int handle = -1;
        ASSERT_TRUE(waitFor([&] { return (handle = connectTo(InstanceChannel::socketPath(dataFolder))) >= 0; })) << i;
        flood.push_back(handle);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(waitFor([&] { return closedCount() >= total - LocalServer::MaxConnections; }))
        << "connections held open: " << total - closedCount();

    // The flood goes on holding its connections; a later start comes.
    const QStringList arguments{QStringLiteral("http://radio.example/live.pls")};
    InstanceServer later(dataFolder);
    auto outcome = startLater(later, arguments, 20s);
    ASSERT_TRUE(waitFor([&] { return outcome.wait_for(0s) == std::future_status::ready; }, 25000));
    EXPECT_EQ(StartOutcome::HandedOver, outcome.get());
    ASSERT_TRUE(waitFor([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(QList<QStringList>{arguments}, opened);
    EXPECT_TRUE(waitFor([&] { return closedCount() == total; }, 10000)) << "silent connections kept";
    for (const int handle : flood)
        ::close(handle);
}

// Out of handles, the player does not spin on the connection it cannot take
// (nor keep other work from its event loop); it takes it once handles are back.
TEST_F(SingleInstanceTest, OutOfHandlesAWaitingStartIsServedOnceTheyAreBack)
{
    ASSERT_NO_FATAL_FAILURE(runPlayer());
    const int client = connectTo(InstanceChannel::socketPath(dataFolder));
    ASSERT_GE(client, 0);
    const QByteArray request = InstanceChannel::encodeRequest({QStringLiteral("/tmp/a.pls")});
    ASSERT_EQ(request.size(), ::send(client, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL));

    rlimit limit{};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_NOFILE, &limit));
    const rlimit saved = limit;
    limit.rlim_cur = 256;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_NOFILE, &limit));
    std::vector<int> used;
    for (int handle; (handle = ::dup(client)) >= 0;)
        used.push_back(handle);
    int wakeUps = 0;
    const QMetaObject::Connection counting =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] { ++wakeUps; });
    QEventLoop loop;
    QTimer::singleShot(300ms, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(counting);
    for (const int handle : used)
        ::close(handle);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_LT(wakeUps, 50) << "the event loop woke without end";
    EXPECT_TRUE(opened.isEmpty());

    EXPECT_TRUE(waitFor([&] { return !opened.isEmpty(); }));
    char answer[8] = {};
    ssize_t answered = 0;
    EXPECT_TRUE(waitFor([&] {
        if (answered <= 0)
            answered = ::recv(client, answer, sizeof answer - 1, MSG_DONTWAIT);
        return answered > 0;
    }));
    EXPECT_STREQ(InstanceChannel::Answer, answer);
    ::close(client);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
