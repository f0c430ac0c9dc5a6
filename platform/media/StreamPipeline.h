#pragma once
// One pipeline playing one address: what StreamDecoding adds for the
// address, then conversion, volume and the audio output. Its bus messages are handed to the owner
// on the owner's thread; once the pipeline is destroyed, none of its
// messages, queued or not, reaches the owner any more. The owner may destroy
// it at any time, from inside its own message handler too.

#include "platform/media/GstHandles.h"
#include "platform/media/HttpSourceSession.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;

class StreamPipeline {
public:
    using MessageHandler = std::function<void(GstMessage* message)>;

    // audioSink may be null (the system's default output); the pipeline
    // takes it over. onMessage runs in receiver's thread, through its event
    // queue; receiver must outlive the pipeline. httpSession, when given, is
    // the HTTP session the pipeline's HTTP sources share with the owner's
    // other pipelines.
    StreamPipeline(const QString& uri, GstObjectPtr<GstElement> audioSink, double volume, QObject* receiver,
                    MessageHandler onMessage, std::shared_ptr<HttpSourceSession> httpSession = {});
    ~StreamPipeline();
    StreamPipeline(const StreamPipeline&) = delete;
    StreamPipeline& operator=(const StreamPipeline&) = delete;

    // Starts the stream and its preroll, output held (a live source plays
    // at once). False when the pipeline refused at once.
    [[nodiscard]] bool start();
    // Lets the output go (once prerolled), and holds it again while the
    // buffer refills.
    void play();
    void hold();
    // The audio output of a network stream gets nothing, not even its
    // format, until this is called: once the network buffer has first
    // filled (100 %), or when it will not be waited for.
    void releaseOutput();
    // True for the message that says the HTTP source's connection ended
    // (the server closed it, or it broke): the output still plays what the
    // network buffer holds, and the stream's end of stream follows then.
    static bool isSourceEnd(GstMessage* message);
    // No message of the pipeline reaches the owner any more, queued or not;
    // it plays on until destroyed.
    void stopReporting();
    // True when the source is live (no preroll, no buffering).
    bool isLive() const { return m_live; }

    void setVolume(double volume);
    qint64 positionMs() const;
    // 0 while unknown (a live stream's for ever).
    qint64 durationMs() const;

    // Null when GStreamer lacks an element the pipeline needs.
    GstElement* element() const { return m_pipeline.get(); }
    // True when object is the element that reads the address.
    bool isSource(GstObject* object) const;
    // True when object is the system's automatic output, which the
    // pipeline makes when it is given no output of its own.
    bool isAutomaticOutput(GstObject* object) const;

    struct Relay; // shared with the streaming threads

private:
    static GstBusSyncReply busSyncCallback(GstBus* bus, GstMessage* message, gpointer relay);

    GstObjectPtr<GstElement> m_pipeline;
    GstObjectPtr<GstElement> m_audioSink;
    GstElement* m_volume = nullptr; // in the pipeline
    GstElement* m_reader = nullptr; // in the pipeline: what StreamDecoding added for the address
    std::shared_ptr<Relay> m_relay;
    bool m_live = false;
    mutable qint64 m_durationMs = 0; // as last asked
};
