#pragma once
// The Windows Media Player component: the properties, states and events the
// player relies on, played by a media engine.

#include "MediaEngine.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class TMediaPlayerNew : public QObject {
    Q_OBJECT
public:
    // Open states, numbered as OnOpenStateChange reports them.
    enum OpenStateValue : int {
        osClosed = 0,     // no media
        osLocating = 3,   // finding the media (reading a playlist)
        osConnecting = 4, // connecting to the server
        osOpening = 5,    // the server answered; the media is being opened
        osOpen = 6        // open: buffering or playing
    };
    // Play states, numbered as OnPlayStateChange reports them.
    enum PlayStateValue : int {
        psStopped = 0, // stopped, or the stream ended (the media stays open)
        psPaused = 1,  // paused
        psPlaying = 2, // playing
        psClosed = 8   // the media was closed (FileName set empty)
    };

    explicit TMediaPlayerNew(std::unique_ptr<MediaEngine> engine, QObject* parent = nullptr);
    ~TMediaPlayerNew() override;

    // A URL opens and starts it; an empty string closes the current media.
    void SetFileName(const QString& url);
    QString FileName() const { return FFileName; }
    void Stop();

    double CurrentPosition() const; // seconds
    double Duration() const;        // seconds; 0 for a live stream
    int Bandwidth() const;          // bits per second; 0 while unknown
    int BufferingProgress() const;  // percent
    int PlayState() const { return FPlayState; }
    int OpenState() const { return FOpenState; }
    bool HasError() const { return FHasError; } // true once the media failed, until the next FileName
    std::uint32_t ErrorCode() const { return FErrorCode; } // 0x80070002: the URL was not found
    QString ErrorDescription() const { return FErrorDescription; }

    // The control's own panels; this component has none to show.
    void SetShowAudioControls(bool show) { FShowAudioControls = show; }
    void SetShowControls(bool show) { FShowControls = show; }
    void SetShowPositionControls(bool show) { FShowPositionControls = show; }
    void SetShowTracker(bool show) { FShowTracker = show; }

Q_SIGNALS:
    void OnOpenStateChange(int OldState, int NewState);
    void OnPlayStateChange(int OldState, int NewState);
    void OnBuffering(bool Start);
    void OnError();

private:
    void OnEngineState(MediaEngine::State state);
    void SetOpenState(int state);
    void SetPlayState(int state);
    void EndBuffering(bool report);

    std::unique_ptr<MediaEngine> FEngine;
    QString FFileName;
    int FOpenState = osClosed;
    int FPlayState = psStopped;
    bool FBuffering = false;
    bool FHasError = false;
    std::uint32_t FErrorCode = 0;
    QString FErrorDescription;
    bool FShowAudioControls = true;
    bool FShowControls = true;
    bool FShowPositionControls = true;
    bool FShowTracker = true;
};
