#pragma once
// One playbin playing one address. Its bus messages are handed to the owner
// on the owner's thread; once the pipeline is destroyed, none of its
// messages, queued or not, reaches the owner any more. The owner may destroy
// it at any time, from inside its own message handler too.

#include "GstHandles.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;

class PlaybinPipeline {
public:
    using MessageHandler = std::function<void(GstMessage* message)>;

    // audioSink may be null (the system's default output); the pipeline
    // takes it over. onMessage runs in receiver's thread, through its event
    // queue; receiver must outlive the pipeline.
    PlaybinPipeline(const QString& uri, GstObjectPtr<GstElement> audioSink, double volume, QObject* receiver,
                    MessageHandler onMessage);
    ~PlaybinPipeline();
    PlaybinPipeline(const PlaybinPipeline&) = delete;
    PlaybinPipeline& operator=(const PlaybinPipeline&) = delete;

    // Starts the stream and its preroll, output held (a live source plays
    // at once). False when the pipeline refused at once.
    bool Start();
    // Lets the output go (once prerolled), and holds it again while the
    // buffer refills.
    void Play();
    void Hold();
    // True when the source is live (no preroll, no buffering).
    bool IsLive() const { return FLive; }

    void SetVolume(double volume);
    qint64 PositionMs() const;
    qint64 DurationMs() const;

    GstElement* Element() const { return FPlaybin.get(); }
    // True when object is the source element playbin made for the address.
    bool IsSource(GstObject* object) const;

private:
    struct Relay;
    static GstBusSyncReply BusSyncCallback(GstBus* bus, GstMessage* message, gpointer relay);

    GstObjectPtr<GstElement> FPlaybin;
    std::shared_ptr<Relay> FRelay;
    bool FLive = false;
};
