#pragma once
// The media engine on GStreamer's playbin. Resolves the playlists and
// metafiles playbin cannot (.pls, plain .m3u, .asx, .ram) and plays the
// first entry that opens; holds the output while a network stream buffers.

#include "GstErrorMap.h"
#include "GstHandles.h"
#include "MediaEngine.h"
#include "PlaylistFetcher.h"

#include <QUrl>

#include <deque>
#include <functional>
#include <memory>

class PlaybinPipeline;
class WaveVolume;

class GstMediaEngine final : public MediaEngine {
    Q_OBJECT
public:
    struct Options {
        // gst-launch description of the audio output, such as
        // "fakesink sync=true". Empty: $ONDALO_AUDIO_SINK, and when that is
        // unset too, the system's default output.
        QString audioSink;
        // Makes a new audio output element instead (for measurements that
        // probe it).
        std::function<GstElement*()> makeAudioSink;
    };

    // volume (may be null: full level) must outlive the engine.
    explicit GstMediaEngine(WaveVolume* volume = nullptr, Options options = {}, QObject* parent = nullptr);
    ~GstMediaEngine() override; // out of line: PlaybinPipeline is complete there

    void Open(const QString& url) override;
    void Stop() override;
    void Close() override;

    State CurrentState() const override { return FState; }
    QString Url() const override { return FUrl; }
    int BufferingPercent() const override { return FBufferPercent; }
    qint64 BitRate() const override;
    qint64 PositionMs() const override;
    qint64 DurationMs() const override;
    MediaError LastError() const override { return FError; }

private:
    struct Candidate {
        QUrl url;
        int depth = 0; // playlists followed to reach it
    };

    void TryNextCandidate();
    void StartPipeline(const QUrl& url);
    void CandidateFailed(const MediaError& error);
    void Fail(const MediaError& error);
    void Teardown();
    void SetState(State state);
    GstObjectPtr<GstElement> MakeAudioSink() const;
    double Gain() const;

    void OnFetched(const QByteArray& body, const QUrl& finalUrl);
    void OnMessage(GstMessage* message);
    void OnError(GstMessage* message);
    void OnBuffering(GstMessage* message);
    void OnPrerolled();
    void OnTag(GstMessage* message);
    void OnHttpHeaders(GstMessage* message);

    WaveVolume* FVolume;
    Options FOptions;
    State FState = State::Idle;
    QString FUrl;
    MediaError FError;
    MediaError FCandidateError;
    std::deque<Candidate> FCandidates;
    Candidate FCurrent;
    PlaylistFetcher FFetcher;
    std::unique_ptr<PlaybinPipeline> FPipeline;

    quint64 FGeneration = 0; // bumped whenever the pipeline goes or changes
    // Of the current pipeline.
    bool FPrerolled = false; // the first preroll is done: output may go
    bool FBuffering = false; // the buffer is below 100%: output held
    bool FPlayed = false;
    int FBufferPercent = 0;
    qint64 FTagBitRate = 0;
    qint64 FIcyBitRate = 0;
    HttpOutcome FHttp = HttpOutcome::NotHttp;
    int FHttpStatus = 0;
};
