/*
 * Makes test tones by running a GStreamer pipeline into a temporary file and returning its bytes.
 * Failures give an empty array, so callers must check for that.
 */
#include "GeneratedAudio.h"

#include "GstHandles.h"
#include "MediaRuntime.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Runs "<source> ! <encoder> ! filesink" to its end and returns the file.
QByteArray Encode(const QString& source, const QString& encoder)
{
    MediaRuntime::EnsureInitialized();
    // Removes the folder and the file in it on return, after the bytes have been read.
    QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString file = folder.filePath(QStringLiteral("tone"));
    const QByteArray description =
        QStringLiteral("%1 ! %2 ! filesink location=\"%3\"").arg(source, encoder, file).toUtf8();
    GError* raw = nullptr;
    // The parser can return a pipeline together with an error, so both are owned before either is
    // checked.
    GstObjectPtr<GstElement> pipeline(AdoptElement(gst_parse_launch(description.constData(), &raw)));
    GErrorPtr error(raw);
    if (!pipeline || error)
        return {};
    gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
    GstObjectPtr<GstBus> bus(gst_element_get_bus(pipeline.get()));
    // Gives null if neither message comes within 60 seconds.
    GstMessagePtr done(gst_bus_timed_pop_filtered(bus.get(), 60 * GST_SECOND,
                                                  static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
    // Needed on failure too, as an element must be in NULL before its release. It also closes the
    // file before it is read.
    gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    if (!done || GST_MESSAGE_TYPE(done.get()) != GST_MESSAGE_EOS)
        return {};
    QFile encoded(file);
    return encoded.open(QIODevice::ReadOnly) ? encoded.readAll() : QByteArray();
}

} // namespace

// The division rounds down: 10 seconds give 441000 / 1152 = 382 buffers, or about 9.98 seconds.
QByteArray GenerateMp3(int seconds, int bitRateKbps)
{
    // 1152 samples per buffer is one MP3 frame.
    return Encode(QStringLiteral("audiotestsrc wave=sine freq=440 volume=0.3 samplesperbuffer=1152 num-buffers=%1 "
                                 "! audio/x-raw,rate=44100,channels=2 ! audioconvert")
                      .arg(seconds * 44100 / 1152),
                  QStringLiteral("lamemp3enc target=bitrate bitrate=%1 cbr=true").arg(bitRateKbps));
}

// At 48000 Hz, 960 samples last 20 ms, so each second takes exactly 50 buffers.
QByteArray GenerateAudio(const QString& encoder, int seconds)
{
    return Encode(QStringLiteral("audiotestsrc wave=sine freq=440 volume=0.3 samplesperbuffer=960 num-buffers=%1 "
                                 "! audioconvert ! audioresample ! audio/x-raw,rate=48000,channels=2")
                      .arg(seconds * 48000 / 960),
                  encoder);
}
