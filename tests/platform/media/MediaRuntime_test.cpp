// What the media framework is set up with before the first stream: which
// decoders and type finders a stream meets.

#include "platform/media/MediaRuntime.h"

#include <QStringList>

#include <gst/gst.h>

#include <gtest/gtest.h>

// Typing a stream runs every type finder installed; FFmpeg's plugin brings
// some for game and video containers, which alone would map FFmpeg and the
// libraries it links (some 30 MB) into a player that plays only radio
// (StreamDecoding's table shows that the radio formats' own decoders are
// not FFmpeg's either). Loading FFmpeg's plugin for a stream only it
// decodes brings them back, so this runs in a program that plays nothing.
TEST(MediaRuntime, NoTypeFinderOfFfmpegIsAsked)
{
    MediaRuntime::ensureInitialized();
    GList* finders = gst_type_find_factory_get_list();
    QStringList ffmpegs;
    int count = 0;
    for (GList* item = finders; item; item = item->next, ++count) {
        const gchar* plugin = gst_plugin_feature_get_plugin_name(GST_PLUGIN_FEATURE(item->data));
        if (plugin && g_strcmp0(plugin, "libav") == 0)
            ffmpegs << QString::fromUtf8(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(item->data)));
    }
    gst_plugin_feature_list_free(finders);
    EXPECT_GT(count, 50) << "GStreamer's own type finders are all there";
    EXPECT_TRUE(ffmpegs.isEmpty()) << qPrintable(ffmpegs.join(QLatin1Char(' ')));
}
