/*
 * Logs how the engine behaves over time against a local Icecast server instead of checking it:
 * state changes, buffering, position and bit rate go to the debug output with milliseconds since
 * the start. Three addresses are opened in turn on one engine: a served stream, a path the server
 * was not given, and a port where normally nothing listens.
 */
#include "GeneratedAudio.h"
#include "GstMediaEngine.h"
#include "IcecastServer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(Scratch, Timeline)
{
    IcecastServer server;
    IcecastServer::Stream stream;
    stream.audio = GenerateMp3(5);
    // The burst size comes from the environment, so it can vary between runs without a rebuild;
    // unset, it reads as 0.
    stream.burstBytes = qEnvironmentVariableIntValue("BURST");
    ASSERT_FALSE(stream.audio.isEmpty());
    server.AddStream(QStringLiteral("/live.mp3"), stream);
    GstMediaEngine engine;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&engine, &MediaEngine::StateChanged, [&](MediaEngine::State s) {
        qInfo("%lld state %d pos %lld br %lld", clock.elapsed(), int(s), engine.PositionMs(), engine.BitRate());
    });
    QObject::connect(&engine, &MediaEngine::BufferingProgress, [&](int p) {
        qInfo("%lld buffering %d", clock.elapsed(), p);
    });
    engine.Open(server.Url(QStringLiteral("/live.mp3")));
    // The wait runs the event loop, which lets queued signals and timers be handled meanwhile.
    QTest::qWait(6000);
    qInfo("%lld pos %lld br %lld", clock.elapsed(), engine.PositionMs(), engine.BitRate());
    engine.Open(server.Url(QStringLiteral("/none.mp3")));
    QTest::qWait(2000);
    qInfo("err %d %s", int(engine.LastError().kind), qUtf8Printable(engine.LastError().text));
    engine.Open(QStringLiteral("http://127.0.0.1:1/x.mp3"));
    QTest::qWait(2000);
    qInfo("err %d %s", int(engine.LastError().kind), qUtf8Printable(engine.LastError().text));
}
