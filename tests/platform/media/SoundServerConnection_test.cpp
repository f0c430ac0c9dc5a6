// The connection to the sound server that the player keeps between streams,
// against a sound server of the test's own that it stops and starts again.

#include "platform/media/GstHandles.h"
#include "platform/media/GstMediaEngine.h"
#include "platform/media/MediaRuntime.h"
#include "platform/media/SoundServerConnection.h"
#include "tests/player/playback/support/LoopbackRadio.h"
#include "tests/player/playback/support/PrivateSoundServer.h"

#include <QGuiApplication>
#include <QTest>

#include <gst/gst.h>

#include <gtest/gtest.h>

namespace {

constexpr int Patience = 20000; // ms; generous for a loaded machine

PrivateSoundServer* server = nullptr; // the program's, made in main()

class SoundServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server)
            GTEST_SKIP() << "no sound server installed (pulseaudio, pulseaudio-utils)";
        if (!hasServerOutput())
            GTEST_SKIP() << "no sound server output (gstreamer1.0-pulseaudio)";
        // A machine that cannot run the server at all (its error is on the
        // standard error) says nothing about the player; one that stops
        // running it during a test does.
        if (!server->start())
            GTEST_SKIP() << "the sound server does not start here";
    }
    void TearDown() override
    {
        if (server)
            server->stop();
    }

    static bool hasServerOutput()
    {
        MediaRuntime::ensureInitialized();
        GstObjectPtr<GstElement> output = adoptElement(gst_element_factory_make("pulsesink", nullptr));
        return static_cast<bool>(output);
    }

    // A new output of the sound server, opened (READY) and closed again:
    // true when it opened.
    static bool openAnOutput()
    {
        GstObjectPtr<GstElement> output = adoptElement(gst_element_factory_make("pulsesink", nullptr));
        const bool opened = gst_element_set_state(output.get(), GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS;
        gst_element_set_state(output.get(), GST_STATE_NULL);
        return opened;
    }
};

} // namespace

TEST_F(SoundServerTest, OutputsMadeWhileTheConnectionIsKeptJoinIt)
{
    SoundServerConnection connection;
    ASSERT_TRUE(connection.isConnected());
    const QList<int> kept = server->clientsOfThisProcess();
    ASSERT_EQ(1, kept.size());
    for (int output = 0; output < 2; ++output) {
        connection.ensureConnected();
        ASSERT_TRUE(openAnOutput());
        EXPECT_EQ(kept, server->clientsOfThisProcess()) << "output " << output << " connected anew";
    }
}

// After the server restarts, outputs that joined the dead connection would
// fail to open: the next ensureConnected() connects again. Checked before
// and after, as every stream does.
TEST_F(SoundServerTest, AfterTheServerRestartsOutputsOpenOnANewConnection)
{
    SoundServerConnection connection;
    ASSERT_TRUE(connection.isConnected());
    connection.ensureConnected();
    server->stop();
    ASSERT_TRUE(server->start());

    for (int stream = 0; stream < 2; ++stream) {
        connection.ensureConnected();
        EXPECT_TRUE(connection.isConnected());
        EXPECT_TRUE(openAnOutput());
        EXPECT_EQ(1, server->clientsOfThisProcess().size());
    }
}

TEST_F(SoundServerTest, WithoutAServerNothingIsHeldUntilOneAnswers)
{
    server->stop();
    SoundServerConnection connection;
    EXPECT_FALSE(connection.isConnected());
    connection.ensureConnected();
    EXPECT_FALSE(connection.isConnected());

    ASSERT_TRUE(server->start());
    connection.ensureConnected();
    EXPECT_TRUE(connection.isConnected());
    EXPECT_EQ(1, server->clientsOfThisProcess().size());
}

// The engine on the system output: a stream stopped and played again, and a
// change of station, all reach the server over the one connection.
TEST_F(SoundServerTest, TheEnginePlaysEveryStreamOverOneConnection)
{
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    GstMediaEngine engine;
    QList<int> first;
    for (const char* path : {"/live.mp3", "/live.mp3", "/live.ogg"}) {
        SCOPED_TRACE(path);
        engine.open(radio.url(QString::fromLatin1(path)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine.currentState() == MediaEngine::State::Playing; }, Patience))
            << "state " << int(engine.currentState());
        const QList<int> clients = server->clientsOfThisProcess();
        EXPECT_EQ(1, clients.size());
        if (first.isEmpty())
            first = clients;
        EXPECT_EQ(first, clients);
        engine.stop();
    }
}

// A sound server that restarts between two streams (a user restarting it,
// an update): the next stream plays on the new one.
TEST_F(SoundServerTest, AfterTheServerRestartsTheNextStreamPlays)
{
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    GstMediaEngine engine;
    for (int stream = 0; stream < 2; ++stream) {
        SCOPED_TRACE(stream);
        engine.open(radio.url(QStringLiteral("/live.mp3")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine.currentState() == MediaEngine::State::Playing; }, Patience))
            << "state " << int(engine.currentState());
        EXPECT_EQ(1, server->clientsOfThisProcess().size());
        engine.stop();
        server->stop();
        ASSERT_TRUE(server->start());
    }
}

// The player's two engines (one per play type) share the connection, and
// after a restart each plays at the new server.
TEST_F(SoundServerTest, EnginesSharingTheConnectionPlayOnTheRestartedServer)
{
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    GstMediaEngine::Options options;
    options.soundServer = std::make_shared<SoundServerConnection>();
    GstMediaEngine first(nullptr, options);
    GstMediaEngine second(nullptr, options);
    const auto playsAtTheServer = [&radio](GstMediaEngine& engine) {
        engine.open(radio.url(QStringLiteral("/live.mp3")));
        const bool playing = QTest::qWaitFor([&] { return server->streamsOfThisProcess().size() == 1; }, Patience);
        engine.stop();
        return playing;
    };
    ASSERT_TRUE(playsAtTheServer(first));
    server->stop();
    ASSERT_TRUE(server->start());
    EXPECT_TRUE(playsAtTheServer(second));
    EXPECT_TRUE(playsAtTheServer(first));
}

// With no sound server and no sound card the system's automatic output
// plays into nothing: the stream fails and says why, rather than showing
// that it plays.
TEST_F(SoundServerTest, WithNoOutputThatOpensTheStreamFailsAndSaysSo)
{
    server->stop();
    {
        GstObjectPtr<GstElement> automatic = adoptElement(gst_element_factory_make("autoaudiosink", nullptr));
        ASSERT_TRUE(automatic);
        gst_element_set_state(automatic.get(), GST_STATE_READY);
        GstObjectPtr<GstElement> chosen(gst_bin_get_by_interface(GST_BIN(automatic.get()), GST_TYPE_ELEMENT));
        const bool playsNowhere = !chosen || g_str_has_prefix(G_OBJECT_TYPE_NAME(chosen.get()), "GstFakeSink");
        gst_element_set_state(automatic.get(), GST_STATE_NULL);
        if (!playsNowhere)
            GTEST_SKIP() << "a sound card answers here";
    }
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    GstMediaEngine engine;
    QList<MediaEngine::State> states;
    QObject::connect(&engine, &MediaEngine::stateChanged, [&states](MediaEngine::State state) { states << state; });
    engine.open(radio.url(QStringLiteral("/live.mp3")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.currentState() == MediaEngine::State::Failed; }, Patience))
        << "state " << int(engine.currentState());
    EXPECT_FALSE(states.contains(MediaEngine::State::Playing));
    EXPECT_EQ(QStringLiteral("没有可用的音频输出。"), engine.lastError().text);
}

// The sound server is the program's own; the outputs reach it through the
// environment, which is set before anything runs a thread.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("ONDALO_AUDIO_SINK"); // the system output, as the player has it
    std::unique_ptr<PrivateSoundServer> ownServer;
    if (PrivateSoundServer::isInstalled()) {
        ownServer = std::make_unique<PrivateSoundServer>();
        qputenv("PULSE_SERVER", ownServer->serverAddress().toUtf8());
        server = ownServer.get();
    }
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
