// What a stream's pipeline is built of, by the stream's type: MP3 over HTTP
// goes straight to its parser and decoder, everything else to GStreamer's
// automatic decoders, and both play.

#include "platform/media/MediaRuntime.h"
#include "platform/media/StreamPipeline.h"
#include "tests/player/playback/support/LoopbackRadio.h"

#include <QObject>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int Patience = 20000; // ms; generous for a loaded machine

// The factory names of every element in the pipeline, inside bins too.
QSet<QString> elementKinds(GstElement* pipeline)
{
    QSet<QString> kinds;
    GstIterator* raw = gst_bin_iterate_recurse(GST_BIN(pipeline));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(raw, &item) == GST_ITERATOR_OK) {
        auto* element = GST_ELEMENT(g_value_get_object(&item));
        if (GstElementFactory* factory = gst_element_get_factory(element))
            kinds.insert(QString::fromUtf8(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory))));
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(raw);
    return kinds;
}

struct Case {
    const char* path;
    std::vector<const char*> present;
    std::vector<const char*> absent;
};

} // namespace

TEST(StreamDecoding, BuildsTheShortChainForMp3AndTheAutomaticDecodersForTheRest)
{
    MediaRuntime::ensureInitialized();
    LoopbackRadio radio;
    ASSERT_TRUE(radio.isReady());
    const Case cases[] = {
        {"/live.mp3", {"souphttpsrc", "queue2", "icydemux", "mpegaudioparse", "mpg123audiodec"}, {"decodebin", "avdec_mp3"}},
        {"/plain.mp3", {"souphttpsrc", "queue2", "mpegaudioparse", "mpg123audiodec"}, {"decodebin", "icydemux"}},
        // FAAD rather than FFmpeg's decoder, which would map all of FFmpeg.
        {"/live.aac", {"souphttpsrc", "queue2", "icydemux", "decodebin", "faad"}, {"mpg123audiodec", "avdec_aac"}},
        {"/live.ogg", {"souphttpsrc", "queue2", "decodebin", "vorbisdec"}, {"icydemux"}},
        // The segments are fetched by the list's reader; the decoded audio
        // is buffered behind it as every other stream's.
        {"/hls/play.m3u8", {"souphttpsrc", "decodebin", "hlsdemux", "queue2"}, {"icydemux"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        QObject receiver;
        bool prerolled = false;
        QString error;
        GstElement* sink = gst_element_factory_make("fakesink", nullptr);
        g_object_set(sink, "sync", TRUE, nullptr);
        StreamPipeline pipeline(radio.url(QString::fromUtf8(c.path)), adoptElement(sink), 1.0, &receiver,
                                [&](GstMessage* message) {
                                    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ASYNC_DONE)
                                        prerolled = true;
                                    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
                                        error = QStringLiteral("error from ")
                                            + QString::fromUtf8(GST_OBJECT_NAME(GST_MESSAGE_SRC(message)));
                                });
        ASSERT_TRUE(pipeline.element());
        ASSERT_TRUE(pipeline.start());
        pipeline.releaseOutput();
        ASSERT_TRUE(QTest::qWaitFor([&] { return prerolled || !error.isEmpty(); }, Patience));
        ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
        const QSet<QString> kinds = elementKinds(pipeline.element());
        for (const char* kind : c.present)
            EXPECT_TRUE(kinds.contains(QString::fromUtf8(kind))) << "missing " << kind;
        for (const char* kind : c.absent)
            EXPECT_FALSE(kinds.contains(QString::fromUtf8(kind))) << "has " << kind;
    }
}
