/*
 * Makes test audio by running GStreamer pipelines described as text, letting them write into a
 * temporary folder and reading the result into memory. The public functions build the
 * descriptions; single-file formats go through encode, while the HLS output is collected as a
 * whole folder. A failure at any step gives an empty result.
 */
#include "tests/player/playback/support/GeneratedAudio.h"

#include "platform/media/GstHandles.h"
#include "platform/media/MediaRuntime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Runs a gst-launch description to its end.
bool run(const QByteArray& description)
{
    MediaRuntime::ensureInitialized();
    GError* raw = nullptr;
    GstObjectPtr<GstElement> pipeline(adoptElement(gst_parse_launch(description.constData(), &raw)));
    GErrorPtr error(raw);
    // Parsing can return a partial pipeline along with an error, so either sign counts as failure.
    if (!pipeline || error)
        return {};
    gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
    GstObjectPtr<GstBus> bus(gst_element_get_bus(pipeline.get()));
    // A timeout after 60 seconds gives a null message, which the return below treats like an
    // error.
    GstMessagePtr done(gst_bus_timed_pop_filtered(bus.get(), 60 * GST_SECOND,
                                                  static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
    // The pipeline has to be in the NULL state before its last reference goes; this also closes
    // the output file before it is read.
    gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    return done && GST_MESSAGE_TYPE(done.get()) == GST_MESSAGE_EOS;
}

QByteArray readAll(const QString& file)
{
    QFile encoded(file);
    return encoded.open(QIODevice::ReadOnly) ? encoded.readAll() : QByteArray();
}

// Runs "<source> ! <encoder> ! filesink" to its end and returns the file.
QByteArray encode(const QString& source, const QString& encoder)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("tone"));
    const QByteArray description =
        QStringLiteral("%1 ! %2 ! filesink location=\"%3\"").arg(source, encoder, file).toUtf8();
    // The bytes are read before folder goes out of scope and deletes the file.
    return folder.isValid() && run(description) ? readAll(file) : QByteArray();
}

QString toneAt48k(int seconds)
{
    // 960 samples at 48 kHz make 50 buffers a second, so 3 seconds ask for 150.
    return QStringLiteral("audiotestsrc wave=sine freq=440 volume=0.3 samplesperbuffer=960 num-buffers=%1 "
                          "! audioconvert ! audioresample ! audio/x-raw,rate=48000,channels=2")
        .arg(seconds * 48000 / 960);
}

} // namespace

// The division rounds down to whole frames: one second gives 38 of them, about 0.99 s.
QByteArray generateMp3(int seconds, int bitRateKbps)
{
    // 1152 samples per buffer is one MP3 frame.
    return encode(QStringLiteral("audiotestsrc wave=sine freq=440 volume=0.3 samplesperbuffer=1152 num-buffers=%1 "
                                 "! audio/x-raw,rate=44100,channels=2 ! audioconvert")
                      .arg(seconds * 44100 / 1152),
                  QStringLiteral("lamemp3enc target=bitrate bitrate=%1 cbr=true").arg(bitRateKbps));
}

QByteArray generateAudio(const QString& encoder, int seconds)
{
    return encode(toneAt48k(seconds), encoder);
}

QMap<QString, QByteArray> generateHls(int seconds)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    // Zero for max-files and playlist-length keeps every segment on disk and in the playlist.
    const QByteArray description =
        QStringLiteral("%1 ! avenc_aac ! aacparse ! hlssink2 target-duration=2 max-files=0 playlist-length=0 "
                       "location=\"%2\" playlist-location=\"%3\"")
            .arg(toneAt48k(seconds), folder.filePath(QStringLiteral("seg%03d.ts")),
                 folder.filePath(QStringLiteral("play.m3u8")))
            .toUtf8();
    if (!run(description))
        return {};
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
        files.insert(name, readAll(folder.filePath(name)));
    return files;
}
