// The HTTP session that an engine keeps for the pipelines it makes.

#include "platform/media/HttpSourceSession.h"
#include "platform/media/StreamPipeline.h"
#include "tests/player/playback/support/LoopbackRadio.h"

#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int Patience = 20000; // ms; generous for a loaded machine

GstObjectPtr<GstElement> clockedFakeSink()
{
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(sink, "sync", TRUE, nullptr);
    return adoptElement(sink);
}

// Plays the address until the pipeline has prerolled, then lets it go.
bool playOnce(const QString& url, const std::shared_ptr<HttpSourceSession>& session)
{
    QObject receiver;
    bool prerolled = false;
    StreamPipeline pipeline(url, clockedFakeSink(), 1.0, &receiver, [&prerolled](GstMessage* message) {
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ASYNC_DONE)
            prerolled = true;
    }, session);
    if (!pipeline.start())
        return false;
    pipeline.releaseOutput(); // no waiting for the network buffer here
    return QTest::qWaitFor([&prerolled] { return prerolled; }, Patience);
}

} // namespace

// The session, and the thread that runs it, belongs to its keeper: no
// pipeline's end ends it, whatever the pipeline's threads still do; the
// keeper ends it, on the keeper's thread.
TEST(HttpSourceSession, TheSessionOutlivesEveryPipelineAndEndsWithItsKeeper)
{
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    auto keeper = std::make_shared<HttpSourceSession>();
    EXPECT_FALSE(keeper->session()) << "no session before a source made one";

    ASSERT_TRUE(playOnce(radio.url(QStringLiteral("/live.mp3")), keeper));
    GObjectPtr<GObject> first = keeper->session();
    ASSERT_TRUE(first) << "the first source's session is kept";
    bool ended = false;
    g_object_weak_ref(first.get(), [](gpointer flag, GObject*) { *static_cast<bool*>(flag) = true; }, &ended);
    first.reset();

    ASSERT_TRUE(playOnce(radio.url(QStringLiteral("/live.mp3")), keeper));
    EXPECT_FALSE(ended) << "the session ended with a pipeline";
    EXPECT_EQ(2, radio.requests(QStringLiteral("/live.mp3")));

    keeper.reset();
    EXPECT_TRUE(ended) << "the session outlived its keeper";
}
