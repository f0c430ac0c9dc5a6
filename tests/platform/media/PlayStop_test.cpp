// Play and Stop in quick succession through the real engines, against an
// endless loopback stream: every pipeline is let go of whole, the process
// survives, and the engine still plays afterwards.

#include "platform/media/GstMediaEngine.h"
#include "platform/media/ReconnectingMediaEngine.h"
#include "tests/player/playback/support/LoopbackRadio.h"
#include "tests/player/playback/support/PlayStopRun.h"

#include <QTest>

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace {

constexpr int Pairs = 100; // per engine
constexpr int Patience = 20000; // ms

// Counts the audio outputs made and freed: the output is the last element
// of a pipeline to go.
struct OutputCount {
    std::atomic<int> made{0};
    std::atomic<int> gone{0};

    GstMediaEngine::Options options()
    {
        GstMediaEngine::Options options;
        options.makeAudioSink = [this] {
            GstElement* sink = gst_element_factory_make("fakesink", nullptr);
            g_object_set(sink, "sync", TRUE, nullptr);
            g_object_weak_ref(G_OBJECT(sink), [](gpointer self, GObject*) { ++static_cast<OutputCount*>(self)->gone; }, this);
            ++made;
            return sink;
        };
        return options;
    }
};

} // namespace

TEST(PlayStop, QuickPairsOnTheRealEnginesLeaveNothingBehind)
{
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady()) << "loopback radio (needs lamemp3enc)";
    const struct {
        const char* engine;
        std::function<std::unique_ptr<MediaEngine>(OutputCount&)> make;
    } cases[] = {
        {"GstMediaEngine", [](OutputCount& count) { return std::make_unique<GstMediaEngine>(nullptr, count.options()); }},
        {"ReconnectingMediaEngine",
         [](OutputCount& count) {
             return std::make_unique<ReconnectingMediaEngine>(std::make_unique<GstMediaEngine>(nullptr, count.options()));
         }},
    };
    for (const auto& c : cases) {
        OutputCount count;
        const std::unique_ptr<MediaEngine> engine = c.make(count);
        const PlayStopRun run = PlayStopRun::run(*engine, radio.url(QStringLiteral("/live.mp3")), Pairs);
        EXPECT_EQ(Pairs, run.pairs) << c.engine;
        EXPECT_EQ(0, run.notStopped) << c.engine;
        EXPECT_EQ(0, run.failed) << c.engine;
        EXPECT_GT(run.played, 0) << c.engine;
        EXPECT_TRUE(QTest::qWaitFor([&] { return count.gone == count.made; }, Patience))
            << c.engine << ": " << count.gone << " of " << count.made << " pipelines freed";

        engine->open(radio.url(QStringLiteral("/live.mp3")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return engine->currentState() == MediaEngine::State::Playing; }, Patience))
            << c.engine << ": plays after the pairs";
        engine->close();
    }
}
