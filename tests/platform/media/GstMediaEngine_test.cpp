// The GStreamer engine against a loopback radio, audio into a clocked fakesink.

#include "platform/media/GstHandles.h"
#include "platform/media/GstMediaEngine.h"
#include "platform/media/WaveVolume.h"
#include "tests/platform/http/LoopbackHttpServer.h"
#include "tests/player/playback/support/ContinuityMeter.h"
#include "tests/player/playback/support/GeneratedAudio.h"
#include "tests/player/playback/support/HandoffSink.h"
#include "tests/player/playback/support/LoopbackRadio.h"
#include "tests/player/playback/support/TestText.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

namespace {

using State = MediaEngine::State;
// An upper limit, not a sleep: QTest::qWaitFor returns as soon as its condition holds, so a test
// that passes does not pay for the length of it.
constexpr int Patience = 20000; // ms; generous for a loaded machine

// One radio and one engine for each test, with every state the engine reports noted in order. The
// tests run on a single thread and call waitFor() or QTest::qWaitFor to let the event loop turn;
// between two engine calls without such a wait, nothing queued in the loop is delivered, and
// several tests depend on that.
class GstMediaEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so a machine without the encoder
        // gets this one message instead of a time-out in every test.
        ASSERT_TRUE(radio.isReady()) << "loopback radio (needs lamemp3enc)";
        // Connected before any open(), so the first state of the first open stands at index 0 of
        // the list. The list grows across opens unless a test clears it.
        QObject::connect(&engine, &MediaEngine::stateChanged, [this](State state) { states << state; });
    }

    ::testing::AssertionResult waitFor(State state)
    {
        // The condition is looked at before any waiting. If the engine is already in the wanted
        // state this succeeds at once, so a test that opens a second address relies on open()
        // having left the old state by the time it returns.
        if (QTest::qWaitFor([&] { return engine.currentState() == state; }, Patience))
            return ::testing::AssertionSuccess();
        // The text carries what tells one time-out from another: a state stuck in buffering shows
        // its percentage, a failed open shows its error.
        return ::testing::AssertionFailure() << "state " << int(engine.currentState()) << ", error \""
                                             << engine.lastError().text.toStdString() << "\", buffering "
                                             << engine.bufferingPercent() << "%";
    }

    // Declared before the engine: members are destroyed in reverse order, so the server is still
    // there while the engine lets go of its connection.
    LoopbackRadio radio;
    GstMediaEngine engine;
    QList<State> states;
};

// The engine playing into a sink that notes every gap in the audio.
class GstMediaEngineWithMeter : public ::testing::Test {
protected:
    // Static, because it runs in the initializer of the engine member, before the fixture is fully
    // built. The lambda keeps a reference to the meter, not a copy, so the meter has to outlive
    // the engine that calls it.
    static GstMediaEngine::Options meteredOptions(ContinuityMeter& meter)
    {
        GstMediaEngine::Options options;
        options.makeAudioSink = [&meter] { return meter.makeSink(); };
        return options;
    }

    void SetUp() override
    {
        ASSERT_TRUE(radio.isReady()) << "loopback radio (needs lamemp3enc)";
        QObject::connect(&engine, &MediaEngine::stateChanged, [this](State state) { states << state; });
    }

    LoopbackRadio radio;
    ContinuityMeter meter;
    // Has to stay below the meter: members are built in declaration order, and the options passed
    // here refer to it. The null first argument means no wave volume is attached.
    GstMediaEngine engine{nullptr, meteredOptions(meter)};
    QList<State> states;
};

} // namespace

TEST_F(GstMediaEngineTest, PlaysAnIcecastStream)
{
    engine.open(radio.url(QStringLiteral("/slow.mp3")));
    ASSERT_TRUE(waitFor(State::Playing)) << "state " << int(engine.currentState());
    // value(0) gives a default state for an empty list where at(0) would assert, so a missing
    // report ends as a failed comparison and not as an abort.
    EXPECT_EQ(State::Connecting, states.value(0));
    EXPECT_TRUE(states.contains(State::Opening));
    EXPECT_TRUE(states.contains(State::Buffering)) << "a stream without a burst buffers first";
    // In bits per second, so 128000 is a stream of 128 kbit/s.
    EXPECT_EQ(128000, engine.bitRate());
    EXPECT_EQ(0, engine.durationMs()) << "a live stream has no length";

    // The position is in milliseconds of playing. Waiting for 1.5 seconds of it shows that the
    // clock runs on, which the Playing state alone does not.
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.positionMs() >= 1500; }, Patience)) << "the position advances";
    // Exactly one request: the engine may not probe the address on one connection and then play it
    // on another.
    EXPECT_EQ(1, radio.requests(QStringLiteral("/slow.mp3")));
    EXPECT_FALSE(engine.lastError().isError());

    // stop() and close() are told apart here: after the first the state is Stopped with the
    // position back at 0, after the second it is Idle and the address is forgotten too.
    engine.stop();
    EXPECT_EQ(State::Stopped, engine.currentState());
    EXPECT_EQ(0, engine.positionMs());
    engine.close();
    EXPECT_EQ(State::Idle, engine.currentState());
    EXPECT_EQ(S(""), engine.url());
}

// The length is asked for while the file still opens (the window's timer
// does so); it must not stick at "unknown" once the file has opened.
TEST_F(GstMediaEngineTest, AFileShowsItsLengthOnceOpenEvenIfAskedBefore)
{
    // Three seconds of sound, which is where the 3000 ms expected at the end come from.
    const QByteArray wave = generateAudio(QStringLiteral("wavenc"), 3);
    ASSERT_FALSE(wave.isEmpty()) << "needs wavenc";
    TempDir dir;
    const std::filesystem::path path = dir.path() / "three-seconds.wav";
    QFile file(QString::fromStdString(path.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wave);
    // Closing flushes what QFile still holds in its buffer; without it the engine could open a
    // file shorter than its header says.
    file.close();

    engine.open(QUrl::fromLocalFile(file.fileName()).toString());
    // Asked right after open(), before the event loop has turned. This early question is the point
    // of the test: an answer of 0 kept from here would make the last check fail.
    EXPECT_EQ(0, engine.durationMs()) << "not known before the file is open";
    ASSERT_TRUE(waitFor(State::Playing));
    // 50 ms of room either way, so the test does not depend on how exactly the length is worked
    // out from the file.
    EXPECT_NEAR(3000, engine.durationMs(), 50);
}

TEST_F(GstMediaEngineTest, PlaysTheCommonRadioFormats)
{
    const struct {
        const char* path;
        bool icecast; // an Icecast stream tells its bit rate at least in its headers
    } cases[] = {
        {"/live.mp3", true},       {"/live.ogg", true},   {"/live.opus", true},
        {"/live.aac", true},       {"/hls/play.m3u8", false},
        {"/hls/play.m3u", false}, // fetched as a playlist, found to be HLS, handed to GStreamer
    };
    // One engine takes all the addresses in turn with no stop() or close() between, so each open()
    // also has to clear away a stream that is still playing.
    for (const auto& c : cases) {
        engine.open(radio.url(S(c.path)));
        ASSERT_TRUE(waitFor(State::Playing)) << c.path;
        EXPECT_TRUE(QTest::qWaitFor([&] { return engine.positionMs() >= 1500; }, Patience)) << c.path;
        // The HLS addresses are left out of this check, since a playlist of segments need not
        // announce a bit rate.
        if (c.icecast) {
            EXPECT_GT(engine.bitRate(), 0) << c.path;
        }
    }
}

TEST_F(GstMediaEngineTest, ReportsFailuresAsOurOwnErrors)
{
    // The missing and the refused address each come twice, once as a stream and once as a
    // playlist. A list is fetched before there is anything to play, and its failures must carry
    // the same kinds as those of a stream.
    const struct {
        QString url;
        MediaError::Kind kind;
    } cases[] = {
        {radio.url(QStringLiteral("/missing.mp3")), MediaError::Kind::NotFound},
        {LoopbackRadio::refusedUrl(QStringLiteral("/x.mp3")), MediaError::Kind::ConnectionFailed},
        {radio.url(QStringLiteral("/missing.pls")), MediaError::Kind::NotFound},
        {LoopbackRadio::refusedUrl(QStringLiteral("/x.pls")), MediaError::Kind::ConnectionFailed},
        {radio.url(QStringLiteral("/empty.pls")), MediaError::Kind::Generic},
        {QStringLiteral("file:///no/such/file.mp3"), MediaError::Kind::NotFound},
        {radio.url(QStringLiteral("/page")), MediaError::Kind::Unsupported},
        {radio.url(QStringLiteral("/noise")), MediaError::Kind::Unsupported},
    };
    for (const auto& c : cases) {
        engine.open(c.url);
        ASSERT_TRUE(waitFor(State::Failed)) << c.url.toStdString();
        EXPECT_EQ(c.kind, engine.lastError().kind) << c.url.toStdString();
        EXPECT_FALSE(engine.lastError().text.isEmpty());
        // The list of states is not cleared between cases, so this covers every address opened so
        // far, not just the current one.
        EXPECT_FALSE(states.contains(State::Playing));
    }
}

TEST_F(GstMediaEngineTest, AddressesNoSourceCanOpenFailCleanly)
{
    // Empty, blank, malformed and unknown addresses. Each has to end in Failed with a text to
    // show, and not in a crash or a wait without end.
    for (const char* url : {"", "   ", "::", "http://", "mms://127.0.0.1:1/live", "nosuchscheme://x/y.mp3"}) {
        engine.open(S(url));
        // The failure may be reported inside open() or from the event loop later; the wait accepts
        // both because it looks at the state first.
        ASSERT_TRUE(waitFor(State::Failed)) << "\"" << url << "\"";
        EXPECT_FALSE(engine.lastError().text.isEmpty()) << url;
    }
}

TEST_F(GstMediaEngineTest, PlaysTheFirstPlaylistEntryThatOpens)
{
    TempDir dir;
    const QString localList = QString::fromStdString((dir / "local.m3u").string());
    QFile file(localList);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A list on disk that names a stream on the network, so the entry is played by a different
    // kind of source than the one the list was read from.
    file.write("#EXTM3U\n" + radio.url(QStringLiteral("/live.mp3")).toUtf8() + "\n");
    file.close();

    // deadEntry is an entry that stands before the live one and cannot be played; null where the
    // case does not check one.
    const struct {
        QString url;
        const char* deadEntry;
        const char* liveEntry;
    } cases[] = {
        {radio.url(QStringLiteral("/list.pls")), "/dead.mp3", "/live.mp3"},
        {radio.url(QStringLiteral("/station.ram")), "/gone", "/live"},
        {radio.url(QStringLiteral("/list.asx")), nullptr, "/live.mp3"},
        {QUrl::fromLocalFile(localList).toString(), nullptr, "/live.mp3"},
    };
    for (const auto& c : cases) {
        // The radio counts requests from its start, and /live.mp3 is the live entry of three
        // cases. Comparing with the count before the open keeps the cases apart: the second of
        // them goes from 1 to 2, not from 0 to 1.
        const int deadBefore = c.deadEntry ? radio.requests(S(c.deadEntry)) : 0;
        const int liveBefore = radio.requests(S(c.liveEntry));
        // Cleared so that index 0 is the first state of this case and not of the whole test.
        states.clear();
        engine.open(c.url);
        // Read with no turn of the event loop after open(), so Locating has to be reported from
        // within open() itself.
        EXPECT_EQ(State::Locating, states.value(0)) << c.url.toStdString();
        ASSERT_TRUE(waitFor(State::Playing)) << c.url.toStdString();
        if (c.deadEntry) {
            EXPECT_EQ(deadBefore + 1, radio.requests(S(c.deadEntry))) << "tried first";
        }
        EXPECT_EQ(liveBefore + 1, radio.requests(S(c.liveEntry)));
        // The address is what the user typed or picked. If the entry took its place, a later open
        // of the same address would skip the list.
        EXPECT_EQ(c.url, engine.url()) << "the address given, not the entry";
    }
}

TEST(GstMediaEngine, AStoppedStreamLetsGoOfItsWholePipeline)
{
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    // The audio output is the last element of the pipeline to go: every
    // message a stream ever posted refers to an element of it.
    static int made = 0;
    // Static along with made, because g_object_weak_ref takes a plain function pointer and a
    // lambda that captures cannot become one.
    static int gone = 0;
    GstMediaEngine::Options options;
    options.makeAudioSink = [] {
        GstElement* sink = gst_element_factory_make("fakesink", nullptr);
        // With sync on, the fakesink lets buffers through at the pace of the clock, as a sound
        // card would; otherwise the stream would be drained as fast as it arrives.
        g_object_set(sink, "sync", TRUE, nullptr);
        // The callback runs when the sink is disposed of, which happens once the last reference to
        // it is dropped. A pipeline or a message that is still held keeps the sink alive, and the
        // count stays short.
        g_object_weak_ref(G_OBJECT(sink), [](gpointer, GObject*) { ++gone; }, nullptr);
        ++made;
        return sink;
    };
    GstMediaEngine engine(nullptr, options);
    // Three rounds, so that a pipeline freed merely because the next open replaced it is told from
    // one freed by stop(): the last round has no open after it.
    for (int i = 0; i < 3; ++i) {
        engine.open(radio.url(QStringLiteral("/live.mp3")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine.currentState() == State::Playing; }, Patience));
        engine.stop();
    }
    // Waited for, because references may be held by messages that are still in the event loop when
    // stop() returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone == made; }, Patience)) << gone << " of " << made << " freed";
    // Without this the check above could pass with 0 of 0. It also holds the engine to one audio
    // output for each open.
    EXPECT_EQ(3, made);
}

namespace {

// Counts played-out buffers in a row that are silent or not.
struct LoudnessMeter {
    // Both counts are written on GStreamer's streaming thread and read by the test's thread, hence
    // atomic.
    std::atomic<int> loudInARow{0};
    std::atomic<int> silentInARow{0};

    // The sink keeps a bare pointer to this meter, so the meter has to outlive every engine that
    // uses the sink.
    GstElement* makeSink() { return makeHandoffSink(handoffCallback, this); }

    static void handoffCallback(GstElement*, GstBuffer* buffer, GstPad*, gpointer self)
    {
        GstMapInfo map;
        // A buffer that cannot be mapped counts as neither, and both runs stay as they were.
        if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
            return;
        // Silence means that every byte is zero, which fits signed and floating point samples. A
        // single byte other than zero makes the buffer loud, however quiet it sounds.
        const bool silent = std::all_of(map.data, map.data + map.size, [](guint8 byte) { return byte == 0; });
        gst_buffer_unmap(buffer, &map);
        // Each buffer lengthens the run of its own sort and sets the other to 0: after silent,
        // silent, loud the counts are 0 silent and 1 loud.
        auto* meter = static_cast<LoudnessMeter*>(self);
        (silent ? meter->silentInARow : meter->loudInARow) += 1;
        (silent ? meter->loudInARow : meter->silentInARow) = 0;
    }
};

} // namespace

TEST(GstMediaEngine, TheOutputFollowsTheWaveVolume)
{
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    TempDir dir;
    // Made before the engine, which is given a pointer to it and has to be gone first.
    WaveVolume volume(dir / "wavevolume");
    // Two 16-bit levels in one number, one for each channel: 0xFF00 twice here, close to the top
    // of 0xFFFF, and 0x8000 twice further down for one half.
    ASSERT_TRUE(volume.set(0xFF00FF00u));
    LoudnessMeter meter;
    GstMediaEngine::Options options;
    options.makeAudioSink = [&meter] { return meter.makeSink(); };
    GstMediaEngine engine(&volume, options);
    engine.open(radio.url(QStringLiteral("/live.mp3")));

    // Ten loud buffers in a row have just set the silent count to 0, so the next wait cannot pass
    // on an old count; the same holds the other way round after the mute.
    EXPECT_TRUE(QTest::qWaitFor([&] { return meter.loudInARow >= 10; }, Patience)) << "full level";
    ASSERT_TRUE(volume.set(0)); // both channels muted
    EXPECT_TRUE(QTest::qWaitFor([&] { return meter.silentInARow >= 10; }, Patience)) << "muted";
    // The level is raised again on the same stream. This shows that the mute can be undone while
    // playing and that the output did not merely run dry.
    ASSERT_TRUE(volume.set(0x80008000u));
    EXPECT_TRUE(QTest::qWaitFor([&] { return meter.loudInARow >= 10; }, Patience)) << "half level";
}

TEST_F(GstMediaEngineTest, ALateResultOfAnAbandonedStreamIsDropped)
{
    // The refused connection's error is on its way when the next Open comes.
    engine.open(LoopbackRadio::refusedUrl(QStringLiteral("/x.mp3")));
    // No turn of the event loop lies between the two opens, so an error of the first one that is
    // queued there can reach the engine only after the second has begun.
    engine.open(radio.url(QStringLiteral("/live.mp3")));
    ASSERT_TRUE(waitFor(State::Playing));
    EXPECT_FALSE(states.contains(State::Failed));

    // And after Stop nothing of the stopped stream comes back.
    engine.open(radio.url(QStringLiteral("/missing.mp3")));
    // Stopped straight after the open, while the answer to the request is still to come.
    engine.stop();
    // A fixed wait, since there is no condition to wait for when nothing is meant to happen. It
    // gives the 404 time to arrive, so that a late failure would show in the checks below.
    QTest::qWait(1500);
    EXPECT_EQ(State::Stopped, engine.currentState());
    EXPECT_FALSE(engine.lastError().isError());
}

TEST_F(GstMediaEngineTest, FollowsListsNamingListsThreeLevelsDeep)
{
    IcecastServer& server = radio.server();
    // Adds a PLS list with one entry, written as a full address.
    const auto pls = [&](const char* path, const char* entry) {
        server.addFile(S(path), "[playlist]\nFile1=" + radio.url(S(entry)).toUtf8() + "\n", "audio/x-scpls");
    };
    // Three lists of three kinds, then the stream.
    pls("/three/1.pls", "/three/2.m3u");
    server.addFile(S("/three/2.m3u"), "#EXTM3U\n" + radio.url(S("/three/3.asx")).toUtf8() + "\n", "audio/x-mpegurl");
    // This entry is a path without a host, so the last step also needs the address of the ASX list
    // to be resolved.
    server.addFile(S("/three/3.asx"), "<asx version=\"3.0\"><entry><ref href=\"/live.mp3\"/></entry></asx>",
                   "video/x-ms-asf");
    // Four lists: the fourth is not read, so its stream is never asked for.
    pls("/four/1.pls", "/four/2.pls");
    pls("/four/2.pls", "/four/3.pls");
    pls("/four/3.pls", "/four/4.pls");
    // The last list names /slow.mp3 and not /live.mp3, because the first half of the test already
    // asks for the latter and its count could not stay 0.
    pls("/four/4.pls", "/slow.mp3");

    engine.open(radio.url(S("/three/1.pls")));
    ASSERT_TRUE(waitFor(State::Playing));
    // One request each: no list on the way is fetched a second time, and the stream is not asked
    // for until its list has been read.
    for (const char* path : {"/three/1.pls", "/three/2.m3u", "/three/3.asx", "/live.mp3"})
        EXPECT_EQ(1, radio.requests(S(path))) << path;

    engine.open(radio.url(S("/four/1.pls")));
    ASSERT_TRUE(waitFor(State::Failed));
    for (const char* path : {"/four/1.pls", "/four/2.pls", "/four/3.pls"})
        EXPECT_EQ(1, radio.requests(S(path))) << path;
    EXPECT_EQ(0, radio.requests(S("/slow.mp3")));
}

TEST_F(GstMediaEngineTest, AListAddressServingAWebPageIsNotFound)
{
    IcecastServer& server = radio.server();
    // A page such as a site serves with a good status in place of a list that is gone. The status
    // does not give it away, so the content has to.
    const QByteArray page = "<!DOCTYPE html>\n<html><head><title>\xE7\xBB\xB4\xE6\x8A\xA4</title></head>"
                            "<body>Back soon.</body></html>\n";
    server.addFile(S("/moved.pls"), page, "text/html");
    server.addFile(S("/fallback.pls"),
                   "[playlist]\nFile1=" + radio.url(S("/moved.pls")).toUtf8() + "\nFile2="
                       + radio.url(S("/live.mp3")).toUtf8() + "\n",
                   "audio/x-scpls");
    // The opposite case: the name ends like a list, but what comes is MP3 audio.
    IcecastServer::Stream misnamed;
    misnamed.audio = generateMp3(4);
    ASSERT_FALSE(misnamed.audio.isEmpty());
    server.addStream(S("/radio.pls"), misnamed);

    engine.open(radio.url(S("/moved.pls")));
    ASSERT_TRUE(waitFor(State::Failed));
    // The server answered the request, yet the kind is the one for a missing address, since the
    // list the user asked for is not there.
    EXPECT_EQ(MediaError::Kind::NotFound, engine.lastError().kind);
    EXPECT_EQ(S("找不到指定的网址。"), engine.lastError().text);
    EXPECT_EQ(1, radio.requests(S("/moved.pls"))) << "the page is not handed to GStreamer";

    // The page fails its own entry only.
    engine.open(radio.url(S("/fallback.pls")));
    ASSERT_TRUE(waitFor(State::Playing));
    // One request from the open above and one as the first entry of the fallback list, so 2 shows
    // that the entry was tried and then passed over.
    EXPECT_EQ(2, radio.requests(S("/moved.pls")));

    // Audio under a list's name is still played.
    engine.open(radio.url(S("/radio.pls")));
    ASSERT_TRUE(waitFor(State::Playing));
}

TEST(GstMediaEngine, ResolvesRelativeEntriesAgainstWhereTheListFinallyCameFrom)
{
    LoopbackHttpServer server;
    const QByteArray mp3 = generateMp3(4);
    ASSERT_FALSE(mp3.isEmpty());
    // The list is asked for under /old/ and sent from /lists/2026/. Its entry night.mp3 becomes
    // /lists/2026/night.mp3 when resolved against the second; against the first it would be
    // /old/night.mp3, which has no route and gets a 404.
    server.route("/old/night.pls", HttpReply::status302(server.url(S("/lists/2026/night.pls")).toUtf8()));
    server.route("/lists/2026/night.pls", HttpReply::ok("[playlist]\nFile1=night.mp3\n"));
    HttpReply audio = HttpReply::ok(mp3);
    audio.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("audio/mpeg")));
    server.route("/lists/2026/night.mp3", audio);

    GstMediaEngine engine;
    engine.open(server.url(S("/old/night.pls")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine.currentState() == State::Playing; }, Patience))
        << "state " << int(engine.currentState()) << ", error \"" << engine.lastError().text.toStdString() << "\"";
    // Playing alone does not tell which address was used; the recorded paths do.
    EXPECT_TRUE(server.requestedPaths().contains("/lists/2026/night.mp3")) << server.requestedPaths().join(' ').data();
}

TEST(GstMediaEngine, AListFromTheNetworkDoesNotOpenTheUsersFiles)
{
    TempDir dir;
    const QByteArray mp3 = generateMp3(4);
    ASSERT_FALSE(mp3.isEmpty());
    // A file that really plays, so that if the engine wrongly opened it the tests would see
    // Playing and not an error that looks like a refusal.
    writeBytes(dir / "mine.mp3", std::string_view(mp3.constData(), static_cast<std::size_t>(mp3.size())));
    const QString mine = QUrl::fromLocalFile(QString::fromStdString((dir / "mine.mp3").string())).toString();

    LoopbackHttpServer server;
    HttpReply audio = HttpReply::ok(mp3);
    audio.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("audio/mpeg")));
    server.route("/net.mp3", audio);
    // The shared start of the lists, naming the local file first. The mixed list adds a network
    // stream as its second entry; the other two end here.
    const QString header = S("[playlist]\nFile1=") + mine + S("\n");
    server.route("/mixed.pls", HttpReply::ok((header + S("File2=") + server.url(S("/net.mp3")) + S("\n")).toUtf8()));
    server.route("/local-only.pls", HttpReply::ok(header.toUtf8()));
    // The same bytes as the list on the server. Only the place the list comes from differs, so it
    // alone decides whether the file may be opened.
    writeBytes(dir / "own.pls", header.toStdString());

    GstMediaEngine engine;
    engine.open(server.url(S("/mixed.pls")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine.currentState() == State::Playing; }, Patience));
    // The local file stands first and would have played as well, so reaching Playing is not
    // enough: the request for the stream is what proves the file was not used.
    EXPECT_TRUE(server.requestedPaths().contains("/net.mp3")) << "the user's file was skipped, the stream played";

    engine.open(server.url(S("/local-only.pls")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine.currentState() == State::Failed; }, Patience));
    // A list whose entries are all refused ends like one with nothing in it to play, with an error
    // and without hanging.
    EXPECT_EQ(engine.lastError().text, S("播放列表中没有可播放的地址。"));

    engine.open(QUrl::fromLocalFile(QString::fromStdString((dir / "own.pls").string())).toString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine.currentState() == State::Playing; }, Patience))
        << "the user's own list may name the user's files";
    engine.close();
}

namespace {

// The same two titles as a Chinese station sends them, in either encoding.
const char* const MorningTitle = "云雀星之声 – 晨间新闻摘要";
const QByteArray MorningGb18030 = "\xD4\xC6\xC8\xB8\xD0\xC7\xD6\xAE\xC9\xF9 \xA8\x43 \xB3\xBF\xBC\xE4\xD0\xC2\xCE\xC5\xD5\xAA\xD2\xAA";
const char* const NightTitle = "星空夜话 – 午夜音乐";
const QByteArray NightGb18030 = "\xD0\xC7\xBF\xD5\xD2\xB9\xBB\xB0 \xA8\x43 \xCE\xE7\xD2\xB9\xD2\xF4\xC0\xD6";

// Four seconds of MP3 with ICY titles. titleEvery says for how many metadata blocks a title is
// kept before the next takes its place; an empty list of titles gives a stream without any.
IcecastServer::Stream titledStream(const QList<QByteArray>& titles, int titleEvery = 1)
{
    IcecastServer::Stream stream;
    stream.audio = generateMp3(4);
    stream.titles = titles;
    stream.titleEvery = titleEvery;
    return stream;
}

} // namespace

TEST_F(GstMediaEngineTest, ShowsIcyTitlesSentInUtf8OrInGb18030)
{
    // Each title comes in both encodings and has to end up as the same text, so the engine has to
    // tell the encoding from the bytes.
    const struct {
        const char* path;
        QByteArray bytes;
        const char* title;
    } cases[] = {
        {"/titles/gb18030.mp3", MorningGb18030, MorningTitle},
        {"/titles/utf8.mp3", QByteArray(MorningTitle), MorningTitle},
        {"/titles/gb18030-night.mp3", NightGb18030, NightTitle},
        {"/titles/utf8-night.mp3", QByteArray(NightTitle), NightTitle},
    };
    for (const auto& c : cases) {
        radio.server().addStream(S(c.path), titledStream({c.bytes}));
        QStringList titles;
        // Kept so that it can be cut at the end of the round: the lambda writes to a list that
        // lives for one case, while the engine lives on.
        const QMetaObject::Connection seen =
            QObject::connect(&engine, &MediaEngine::streamTitleChanged, [&](const QString& title) { titles << title; });
        engine.open(radio.url(S(c.path)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !engine.streamTitle().isEmpty(); }, Patience)) << c.path;
        EXPECT_EQ(S(c.title), engine.streamTitle()) << c.path;
        // The whole list is compared, not just the last title. A title shown garbled first and put
        // right afterwards would make two entries.
        EXPECT_EQ(QStringList{S(c.title)}, titles) << c.path << ": no other reading of the bytes ever shows";

        engine.stop();
        EXPECT_EQ(S(""), engine.streamTitle()) << c.path;
        // Stopping reports the empty title as a change of its own, so a window that follows the
        // signal clears its display.
        EXPECT_EQ((QStringList{S(c.title), S("")}), titles) << c.path;
        QObject::disconnect(seen);
    }
}

TEST_F(GstMediaEngineTest, NamesTheStreamByItsListsTitleElseByItsServersName)
{
    IcecastServer& server = radio.server();
    // A stream without titles, so that the one thing telling the cases apart on the server's side
    // is the name in its header.
    const auto named = [](const QByteArray& name) {
        IcecastServer::Stream stream = titledStream({});
        stream.name = name;
        return stream;
    };
    server.addStream(S("/named/utf8.mp3"), named("云雀星之声"));
    server.addStream(S("/named/gb18030.mp3"), named("\xD4\xC6\xC8\xB8\xD0\xC7\xD6\xAE\xC9\xF9"));
    server.addStream(S("/named/none.mp3"), named(""));
    const QByteArray utf8 = radio.url(S("/named/utf8.mp3")).toUtf8();
    const QByteArray none = radio.url(S("/named/none.mp3")).toUtf8();
    // Two spaces stand between the words of the title and one is expected back: runs of white
    // space in a title are folded.
    server.addFile(S("/named/titled.pls"), "[playlist]\nFile1=" + utf8 + "\nTitle1=Skylark  One\n", "audio/x-scpls");
    server.addFile(S("/named/untitled.pls"), "[playlist]\nFile1=" + utf8 + "\n", "audio/x-scpls");
    server.addFile(S("/named/extinf.m3u"), "#EXTM3U\n#EXTINF:-1,晨间 新闻\n" + none + "\n", "audio/x-mpegurl");
    server.addFile(S("/named/list.xspf"),
                   "<playlist><trackList><track><location>" + none + "</location><title>夜话</title></track></trackList></playlist>",
                   "application/xspf+xml");
    // A list naming a list: the inner entry has no title, the outer one's stands.
    server.addFile(S("/named/outer.pls"), "[playlist]\nFile1=" + radio.url(S("/named/untitled.pls")).toUtf8() + "\nTitle1=外层\n",
                   "audio/x-scpls");
    const struct {
        const char* path;
        const char* name;
        const char* why;
    } cases[] = {
        {"/named/utf8.mp3", "云雀星之声", "the server's name"},
        {"/named/gb18030.mp3", "", "a name in GB18030 reaches us garbled by the HTTP source: none"},
        {"/named/none.mp3", "", "no name at all"},
        {"/named/titled.pls", "Skylark One", "the list's title before the server's name"},
        {"/named/untitled.pls", "云雀星之声", "no title in the list: the server's name"},
        {"/named/extinf.m3u", "晨间 新闻", "an M3U title"},
        {"/named/list.xspf", "夜话", "an XSPF title after the location"},
        {"/named/outer.pls", "外层", "the title of the list that named the list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        engine.open(radio.url(S(c.path)));
        ASSERT_TRUE(waitFor(State::Playing)) << c.path;
        EXPECT_EQ(S(c.name), engine.streamName()) << c.path;
        // Checked before the event loop turns, so the name has to be cleared within open() and not
        // when the next stream brings its own. The stream opened here has no name, so nothing can
        // fill it again.
        engine.open(radio.url(S("/named/none.mp3")));
        EXPECT_EQ(S(""), engine.streamName()) << "a new open forgets the name";
        engine.stop();
    }
}

TEST_F(GstMediaEngineWithMeter, ATitleChangeLeavesPlaybackAlone)
{
    // One title in GB18030, four metadata blocks (two seconds) later the
    // next in UTF-8.
    radio.server().addStream(S("/titles/change.mp3"), titledStream({MorningGb18030, QByteArray(NightTitle)}, 4));
    // The buffer reports its fill many times while a stream starts; the reports at 100 are left
    // out because they mean that playing may go on.
    int refills = 0; // buffering reports below full
    QObject::connect(&engine, &MediaEngine::bufferingProgress, [&](int percent) { refills += percent < 100; });

    engine.open(radio.url(S("/titles/change.mp3")));
    // Both conditions in one wait, because the title may arrive before or after playing begins.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return engine.currentState() == State::Playing && engine.streamTitle() == S(MorningTitle); }, Patience))
        << "state " << int(engine.currentState()) << ", title " << engine.streamTitle().toStdString();
    // The baselines are taken once the stream plays: its start brings states and buffer reports of
    // its own, which are no fault of the title change.
    const qsizetype statesBefore = states.size();
    const int refillsBefore = refills;
    const int breaksBefore = meter.breaks;

    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.streamTitle() == S(NightTitle); }, Patience));
    const int buffersAtChange = meter.buffers;
    // The title is reported ahead of the sound that is still queued for the output, so a gap would
    // be heard later. Forty buffers, about a second, are let through before the counts are
    // compared.
    EXPECT_TRUE(QTest::qWaitFor([&] { return meter.buffers >= buffersAtChange + 40; }, Patience))
        << "the audio goes on after the title changed";
    EXPECT_EQ(State::Playing, engine.currentState());
    EXPECT_EQ(statesBefore, states.size()) << "no state change";
    EXPECT_EQ(refillsBefore, refills) << "no buffering";
    EXPECT_EQ(breaksBefore, meter.breaks) << "no gap in the audio";

    engine.stop();
    EXPECT_EQ(S(""), engine.streamTitle());
}


TEST(GstMediaEngine, EveryWayAPlayingStreamCanDropEndsIt)
{
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    using Ending = IcecastServer::Stream::Ending;
    // A stream that the server ends in good order counts as Stopped without an error; a connection
    // that breaks or goes silent counts as Failed with one.
    const struct {
        const char* what;
        Ending ending;
        State end;
        const char* error; // nullptr: any error text, or none for Stopped
    } cases[] = {
        {"the server closes", Ending::Close, State::Stopped, nullptr},
        {"the connection is reset", Ending::Reset, State::Failed, nullptr},
        // Without the watch the HTTP source waits 15 s and then fails to resume.
        {"the server goes silent", Ending::Silence, State::Failed, "2 秒没有收到数据，连接已中断。"},
    };
    GstMediaEngine::Options options;
    // Two seconds, which is also the number in the expected error text; the two have to be changed
    // together.
    options.stallTimeoutMs = 2000;
    for (const auto& c : cases) {
        IcecastServer::Stream stream;
        stream.audio = generateMp3(4);
        // No burst at the start, so the engine does not hold a stock of audio that would keep it
        // playing long after the server has stopped sending.
        stream.burstBytes = 0;
        stream.ending = c.ending;
        stream.endAfterMs = 3500; // buffered and playing by then
        radio.server().addStream(S("/drops.mp3"), stream);
        // A new engine for each case, so that no error or state of the case before can satisfy the
        // waits.
        GstMediaEngine engine(nullptr, options);
        engine.open(radio.url(S("/drops.mp3")));
        // Playing has to be seen first. Without this check a stream that failed while it was still
        // opening would pass for one that dropped.
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine.currentState() == State::Playing; }, Patience)) << c.what;
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine.currentState() == c.end; }, Patience))
            << c.what << ": state " << int(engine.currentState());
        // isError() has to agree with the state: true after Failed, false after Stopped.
        EXPECT_EQ(c.end == State::Failed, engine.lastError().isError()) << c.what;
        if (c.error) {
            EXPECT_EQ(S(c.error), engine.lastError().text) << c.what;
        }
        EXPECT_EQ(0, engine.positionMs()) << c.what << ": the pipeline is gone";
    }
}

TEST_F(GstMediaEngineTest, ShowsTheTitleCommentOfAnOggStream)
{
    const QString title = S("晨间新闻 – 云雀星之声");
    IcecastServer::Stream ogg;
    // The title contains spaces, so it needs quotes of its own inside the quoted tag list of the
    // pipeline text; those are the ones behind the doubled backslashes.
    ogg.audio = generateAudio(S("taginject tags=\"title=\\\"%1\\\"\" ! vorbisenc ! oggmux").arg(title), 10);
    ogg.contentType = "application/ogg";
    ASSERT_FALSE(ogg.audio.isEmpty());
    radio.server().addStream(S("/titled.ogg"), ogg);

    engine.open(radio.url(S("/titled.ogg")));
    // Waited for separately from Playing, since the comment stands at the head of the stream and
    // may be reported before the first sound.
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine.streamTitle() == title; }, Patience))
        << "\"" << engine.streamTitle().toStdString() << "\"";
    EXPECT_TRUE(waitFor(State::Playing));
    engine.stop();
    EXPECT_EQ(S(""), engine.streamTitle());
}

TEST(GstMediaEngine, AnOpeningThatNeverGetsEnoughToPlayEndsAtItsDeadline)
{
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    // One byte a second: never silent long enough for a time-out of silence,
    // never enough to play.
    const auto trickle = [](const QByteArray& body, const QByteArray& contentType) {
        // At one byte a second no more than a few bytes arrive before the deadline of two seconds,
        // too few for an MP3 frame or for the first line of the list.
        IcecastServer::Stream stream;
        stream.audio = body;
        stream.contentType = contentType;
        stream.burstBytes = 0;
        stream.bytesPerSecond = 1;
        return stream;
    };
    radio.server().addStream(S("/trickle.mp3"), trickle(generateMp3(4), "audio/mpeg"));
    radio.server().addStream(
        S("/trickle.pls"), trickle("[playlist]\nFile1=" + radio.url(S("/live.mp3")).toUtf8() + "\n", "audio/x-scpls"));
    const struct {
        const char* path;
        State waitingIn; // where it would stay without the deadline
    } cases[] = {
        {"/trickle.mp3", State::Opening},
        {"/trickle.pls", State::Locating},
    };
    GstMediaEngine::Options options;
    // Only the opening deadline is shortened. The trickle never pauses for long, so it is this
    // limit that has to end the wait.
    options.openTimeoutMs = 2000;
    for (const auto& c : cases) {
        GstMediaEngine engine(nullptr, options);
        QList<State> states;
        QObject::connect(&engine, &MediaEngine::stateChanged, [&](State state) { states << state; });
        engine.open(radio.url(S(c.path)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine.currentState() == State::Failed; }, Patience))
            << c.path << ": state " << int(engine.currentState());
        // The state passed through shows that the deadline covers both phases: fetching a list and
        // starting a stream.
        EXPECT_TRUE(states.contains(c.waitingIn)) << c.path;
        EXPECT_FALSE(states.contains(State::Playing)) << c.path;
        EXPECT_EQ(MediaError::Kind::ConnectionFailed, engine.lastError().kind) << c.path;
        EXPECT_EQ(S("2 秒内没有收到可以播放的数据。"), engine.lastError().text) << c.path;
        // For the list this shows that a part of it is not acted on. The other case never names
        // this address, so the count stays 0 there as well.
        EXPECT_EQ(0, radio.requests(S("/live.mp3"))) << c.path << ": the list never arrived whole";
    }
}

namespace {

QByteArray plsNaming(const QList<QString>& entries)
{
    QByteArray list = "[playlist]\n";
    // PLS entries are numbered from 1, so the index is raised by one: two entries give File1 and
    // File2. No entries leave the heading alone.
    for (qsizetype i = 0; i < entries.size(); ++i)
        list += "File" + QByteArray::number(i + 1) + "=" + entries.at(i).toUtf8() + "\n";
    return list;
}

// Lists that name lists without end: a list naming itself fifty times, two
// lists naming each other, and a list naming fifty lists that each name
// fifty streams that are not there.
void addEndlessLists(LoopbackRadio& radio)
{
    IcecastServer& server = radio.server();
    // QList's constructor with a count and a value repeats the same address fifty times.
    server.addFile(S("/self.pls"), plsNaming(QList<QString>(50, radio.url(S("/self.pls")))), "audio/x-scpls");
    server.addFile(S("/ping.pls"), plsNaming(QList<QString>(50, radio.url(S("/pong.pls")))), "audio/x-scpls");
    server.addFile(S("/pong.pls"), plsNaming(QList<QString>(50, radio.url(S("/ping.pls")))), "audio/x-scpls");
    QList<QString> lists;
    // Fifty lists of fifty dead addresses make 2500 streams, far more than one open may try. No
    // list repeats another's addresses, so skipping those already seen does not help here; a limit
    // on the number has to.
    for (int i = 0; i < 50; ++i) {
        QList<QString> dead;
        for (int j = 0; j < 50; ++j)
            dead << radio.url(S("/wide/%1/%2.mp3").arg(i).arg(j));
        server.addFile(S("/wide/%1.pls").arg(i), plsNaming(dead), "audio/x-scpls");
        lists << radio.url(S("/wide/%1.pls").arg(i));
    }
    server.addFile(S("/wide.pls"), plsNaming(lists), "audio/x-scpls");
}

} // namespace

TEST(GstMediaEngine, ListsNamingListsWithoutEndEndWithinTheRequestBudget)
{
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    addEndlessLists(radio);
    const char* const nothingToPlay = "播放列表中没有可播放的地址。";
    // The counts follow from not fetching an address twice in one open. The list that names itself
    // costs 1 request. The pair costs 2, one for each list, after which the next entry is one
    // already read. The wide list brings new addresses each time and runs into the limit.
    const struct {
        const char* path;
        int requests; // of the whole open
        const char* error;
    } cases[] = {
        {"/self.pls", 1, nothingToPlay},
        {"/ping.pls", 2, nothingToPlay},
        {"/wide.pls", GstMediaEngine::MaxAddressesPerOpen, "播放列表引用的地址太多：试过 20 个，没有一个可以播放。"},
    };
    for (const auto& c : cases) {
        GstMediaEngine engine;
        // The server counts over the whole test, so each case is measured as a difference.
        const int before = radio.server().totalRequests();
        engine.open(radio.url(S(c.path)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine.currentState() == State::Failed; }, Patience))
            << c.path << ": state " << int(engine.currentState()) << ", " << radio.server().totalRequests() - before
            << " requests";
        EXPECT_EQ(S(c.error), engine.lastError().text) << c.path;
        // The total includes the list that was opened: for the wide case that one request and
        // those that follow it make up the limit together. The error text names 20, so a new limit
        // needs a new text here.
        EXPECT_EQ(c.requests, radio.server().totalRequests() - before) << c.path;
    }
}

// A stream without a burst fills its network buffer first. The audio output
// must not even preroll before that: an output that waited prerolled would
// play the first samples as late as it waited, a silence of seconds after
// the buffering (the sound server's clock runs from the preroll on).
TEST(GstMediaEngine, TheOutputGetsItsFirstAudioOnlyOnceTheBufferHasFilled)
{
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    struct Watch {
        // Atomic because the preroll callback reads it on a streaming thread while the test's
        // thread writes it. The second value starts at -1 for no preroll yet.
        std::atomic<int> reportedPercent{0};
        std::atomic<int> percentAtPreroll{-1};
    } watch;
    GstMediaEngine::Options options;
    options.makeAudioSink = [&watch] {
        GstElement* sink = gst_element_factory_make("fakesink", nullptr);
        // A fakesink emits its handoff signals only when signal-handoffs is set; without it the
        // callback below would never run.
        g_object_set(sink, "sync", TRUE, "signal-handoffs", TRUE, nullptr);
        g_signal_connect(sink, "preroll-handoff", G_CALLBACK(+[](GstElement*, GstBuffer*, GstPad*, gpointer data) {
                             auto& w = *static_cast<Watch*>(data);
                             // Only the first preroll is kept: the exchange works while the stored
                             // value is still -1. A failed exchange overwrites this variable with
                             // the stored value, so it is made anew for each call.
                             int none = -1;
                             w.percentAtPreroll.compare_exchange_strong(none, w.reportedPercent.load());
                         }),
                         &watch);
        return sink;
    };
    GstMediaEngine engine(nullptr, options);
    // Connected before open(), so no early report is missed and the percentage stored at the
    // preroll is the last one the engine had given out.
    QObject::connect(&engine, &MediaEngine::bufferingProgress, [&](int percent) { watch.reportedPercent = percent; });

    // The stream without a burst, so the buffer has to fill in real time and there is a stretch in
    // which an early preroll would show.
    engine.open(radio.url(S("/slow.mp3")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.currentState() == State::Playing; }, Patience))
        << "state " << int(engine.currentState());
    // Equality with 100 also fails for -1, so an output that never prerolled does not pass.
    EXPECT_EQ(100, watch.percentAtPreroll.load()) << "the output prerolled while the buffer was filling";
}

// A server's burst on connection is enough to start on at once; the network
// buffer's own reading stays low for a while after it (it judges the fill by
// the rate the burst came in at), and that is no reason to stop and refill.
TEST_F(GstMediaEngineWithMeter, AStreamThatBurstsStartsOnTheBurstAndPlaysOnWithoutRefilling)
{
    engine.open(radio.url(S("/live.mp3")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.currentState() == State::Playing; }, Patience))
        << "state " << int(engine.currentState());
    // Buffering before the first sound is allowed; from here on no state may be added.
    const qsizetype statesAtPlay = states.size();
    // Three seconds of audio, the burst's and the server's in real time after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return meter.buffers >= 120; }, Patience));
    EXPECT_EQ(State::Playing, engine.currentState());
    EXPECT_EQ(statesAtPlay, states.size()) << "no buffering once playing";
    // Compared with 0 and not with a count taken earlier, so a gap right after the start counts
    // too.
    EXPECT_EQ(0, meter.breaks.load()) << "no gap in the audio";
}

// The sound server holds a second of the stream: its default of 200 ms runs
// dry whenever a busy machine keeps the player from writing that long. The
// system's automatic output picks its element inside itself when it starts;
// an output made by the caller is the element itself.
TEST(GstMediaEngine, TheSystemOutputKeepsASecondAtTheSoundServer)
{
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    // The first round hands the engine the sound server's element itself, the second a bin that
    // receives the element later.
    for (const bool pickedInside : {false, true}) {
        SCOPED_TRACE(pickedInside ? "picked inside the output" : "the output itself");
        // The test holds a reference of its own through both rounds, so the element can still be
        // asked for its setting whatever the engine does with its pipeline.
        GstObjectPtr<GstElement> serverOutput = adoptElement(gst_element_factory_make("pulsesink", nullptr));
        if (!serverOutput)
            GTEST_SKIP() << "no pulsesink (gstreamer1.0-pulseaudio)";
        // An empty bin plays the part of the automatic output: at the time the engine is given it,
        // there is no element inside to set anything on.
        GstObjectPtr<GstElement> automatic = adoptElement(gst_bin_new(nullptr));
        std::atomic<bool> made{false};
        GstMediaEngine::Options options;
        options.makeAudioSink = [&] {
            made = true;
            return pickedInside ? automatic.get() : serverOutput.get(); // not floating: the engine takes a reference
        };
        GstMediaEngine engine(nullptr, options);
        engine.open(radio.url(S("/live.mp3")));
        // The output is asked for some time after open(). The bin must be in the engine's hands
        // before the element is added, or the second round would test nothing beyond the first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return made.load(); }, Patience));
        if (pickedInside)
            gst_bin_add(GST_BIN(automatic.get()), serverOutput.get()); // the bin takes a reference
        // Has to be 64 bits wide: g_object_get writes through the bare pointer by the type of the
        // property, and the compiler does not check the size.
        gint64 microseconds = 0;
        g_object_get(serverOutput.get(), "buffer-time", &microseconds, nullptr);
        // The property is in microseconds, so 1000000 is one second, against 200000 for the
        // default. The test reads the setting and does not wait for Playing.
        EXPECT_EQ(1000000, microseconds);
        engine.stop();
    }
}
