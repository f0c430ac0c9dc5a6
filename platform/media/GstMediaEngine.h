#pragma once
// The media engine on GStreamer. Resolves the playlists and
// metafiles GStreamer cannot (.pls, plain .m3u, XSPF, .asx, .ram) and plays the
// first entry that opens; holds the output while a network stream buffers.

#include "platform/media/MediaEngine.h"
#include "platform/media/PlaylistFetcher.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>

class StreamPipeline;
class SoundServerConnection;
class WaveVolume;

// GStreamer's element and message, named but not defined here: the engine's
// users include no GStreamer header, and only what builds an output of its
// own (makeAudioSink below) needs one.
typedef struct _GstElement GstElement;
typedef struct _GstMessage GstMessage;

// How a GstMediaEngine makes its output and watches its stream.
struct GstMediaEngineOptions {
    // gst-launch description of the audio output, such as
    // "fakesink sync=true". Empty: $ONDALO_AUDIO_SINK, and when that is
    // unset too, the system's default output.
    QString audioSink;
    // Makes a new audio output element instead (for measurements that
    // probe it).
    std::function<GstElement*()> makeAudioSink;
    // The system output's connection to the sound server, for the engines
    // of one process to share (the server's output shares one connection
    // per process). Null: an engine on the system output keeps one of its own.
    std::shared_ptr<SoundServerConnection> soundServer;

    // True when the engine plays to the system's output: no output named
    // here or in $ONDALO_AUDIO_SINK.
    bool usesSystemOutput() const;
    // Once the stream has played: this long without the position moving
    // on or the buffer filling up is a dropped connection (Failed).
    int stallTimeoutMs = 10000;
    // From open() to the first Playing: this long without enough to play (a
    // server that trickles, a list that never arrives whole) fails the
    // stream.
    int openTimeoutMs = 20000;
};

class GstMediaEngine final : public MediaEngine {
    Q_OBJECT
public:
    using Options = GstMediaEngineOptions;
    // Lists fetched and streams tried for one open(), lists naming lists
    // included: a chain that names itself or fans out ends there.
    static constexpr int MaxAddressesPerOpen = 20;
    // The longest a stream whose connection ended plays on what it
    // buffered while its reopening connects: the network buffer and the
    // sound server's second.
    static constexpr int DrainMs = 12000;

    // volume (may be null: full level) must outlive the engine.
    explicit GstMediaEngine(WaveVolume* volume = nullptr, Options options = {}, QObject* parent = nullptr);
    ~GstMediaEngine() override; // out of line: Private and StreamPipeline are complete there

    void open(const QUrl& url) override;
    void reopen() override;
    void stop() override;
    void close() override;
    void setProxy(const MediaProxy& proxy) override { m_proxy = proxy; }

    State currentState() const override { return m_state; }
    QString url() const override { return m_url.toString(); }
    int bufferingPercent() const override { return m_bufferPercent; }
    qint64 bitRate() const override;
    qint64 positionMs() const override;
    qint64 durationMs() const override;
    MediaError lastError() const override { return m_error; }
    QString streamTitle() const override { return m_streamTitle; }
    QString streamName() const override { return m_streamName; }

private:
    struct Candidate {
        QUrl url;
        int depth = 0; // playlists followed to reach it
        QString title; // the list's title of it, or of the list that named it
    };

    void openAddress(const QUrl& url);
    void dropDraining();
    void tryNextCandidate();
    bool takeNextCandidate();
    void startPipeline(const QUrl& url);
    void candidateFailed(const MediaError& error);
    void fail(const MediaError& error);
    void teardown();
    void setState(State state);
    double gain() const;

    void onFetched(const QByteArray& body, const QUrl& finalUrl);
    void onMessage(GstMessage* message);
    void onError(GstMessage* message);
    void onBuffering(GstMessage* message);
    void onSourceEnded();
    void onPrerolled();
    void requestPlay();
    void onTag(GstMessage* message);
    void setStreamTitle(const QString& title);
    void setStreamName(const QString& name);
    void onHttpHeaders(GstMessage* message);
    void watchProgress();
    void checkProgress();
    void openTimedOut();

    WaveVolume* m_volume;
    Options m_options;
    State m_state = State::Idle;
    QUrl m_url;
    MediaProxy m_proxy;
    MediaError m_error;
    MediaError m_candidateError;
    std::deque<Candidate> m_candidates;
    Candidate m_current;
    // Of the current open(): lists fetched and streams tried, and the lists
    // read (asked for and where they came from), which are not read again.
    int m_addressesTried = 0;
    QSet<QUrl> m_listsRead;
    PlaylistFetcher m_fetcher;
    // What the engine keeps of GStreamer itself. Before the pipeline, so that
    // it goes after it: the pipeline shares its HTTP session.
    struct Private;
    std::unique_ptr<Private> d;
    std::unique_ptr<StreamPipeline> m_pipeline;
    // The pipeline whose connection ended, playing out its buffer while
    // the reopened one connects; it goes once that one plays, at DrainMs
    // or with any stop.
    std::unique_ptr<StreamPipeline> m_draining;
    QTimer m_drainDeadline;

    quint64 m_generation = 0; // bumped whenever the pipeline goes or changes
    // Of the current pipeline.
    bool m_buffering = false; // the buffer is below 100%: output held
    bool m_playRequested = false; // PLAYING asked of the pipeline, not held since
    // The output got its first data: the buffer first held its cushion.
    bool m_outputReleased = false;
    bool m_played = false;
    int m_bufferPercent = 0;
    qint64 m_tagBitRate = 0;
    qint64 m_icyBitRate = 0;
    QString m_streamTitle;
    QString m_streamName; // of the current open()

    // The opening's deadline, from open() to the first Playing.
    QTimer m_openDeadline;
    // The stall watch, from the first Playing on.
    QTimer m_watchdog;
    QElapsedTimer m_sinceProgress;
    qint64 m_watchedPosition = 0;
    int m_watchedPercent = 0;
};
