#pragma once
// The audio engine that both player components drive: one stream at a time,
// its state, buffering, bit rate, position, title and errors.
// Implementations emit only the signals declared here. It lives in the
// library that the player shares with its modules (ondalo_shared), so that
// the engine a module makes has the player's own meta-object.

#include "platform/media/MediaError.h"
#include "platform/media/MediaProxy.h"

#include <QObject>
#include <QString>
#include <QUrl>

class MediaEngine : public QObject {
    Q_OBJECT
public:
    enum class State {
        Idle,       // nothing open (at start and after close())
        Locating,   // fetching and reading a playlist or metafile
        Connecting, // the stream's address is known; waiting for the server
        Opening,    // the server answered; the media is being recognised
        Buffering,  // the media is open; output held until the buffer is full
        Playing,    // audio is going out
        Stopped,    // stopped by stop(), or the stream came to its end
        Failed,     // playback ended with an error; lastError() says which
        // The stream dropped after it had played and is being opened again
        // (reported by an engine that reconnects; output is silent).
        Reconnecting
    };
    Q_ENUM(State)

    using QObject::QObject;
    ~MediaEngine() override;

    // Stops whatever plays, then opens url (a stream, a file or a playlist)
    // and starts playing as soon as enough has been buffered.
    virtual void open(const QUrl& url) = 0;
    // How every later open() reaches the network: its playlist, its stream
    // and, for HLS, its playlists and segments. Until set: the desktop's
    // settings. With an invalid Given proxy, open() fails at once.
    virtual void setProxy(const MediaProxy& proxy) = 0;
    // Opens the address again after its connection ended (sourceEnded):
    // what the output still holds may play on until the new connection
    // plays, so that the listener hears as short a gap as the server allows.
    virtual void reopen() { open(QUrl(url())); }
    // Ends playback; the address is kept, so open(url()) plays it again.
    virtual void stop() = 0;
    // Ends playback and forgets the address.
    virtual void close() = 0;

    virtual State currentState() const = 0;
    // The address opened last, as text; empty after close().
    virtual QString url() const = 0;
    virtual int bufferingPercent() const = 0;
    // Bits per second of the stream being played; 0 when not known.
    virtual qint64 bitRate() const = 0;
    virtual qint64 positionMs() const = 0;
    // 0 for a live stream or while the length is not known.
    virtual qint64 durationMs() const = 0;
    // The error that made the state Failed; kind None otherwise.
    virtual MediaError lastError() const = 0;
    // What the stream says it plays now (its ICY, Ogg or HLS title); empty
    // while it names nothing, and from every open, stop, close or failure on.
    virtual QString streamTitle() const = 0;
    // What the stream calls itself: the title its playlist gives the entry
    // that plays, else the name in its server's answer (icy-name); empty
    // while neither is known, and from every open on.
    virtual QString streamName() const { return QString(); }

Q_SIGNALS:
    void stateChanged(MediaEngine::State state);
    // Every buffering report of the stream; below 100 the state is Buffering.
    void bufferingProgress(int percent);
    // streamTitle() changed; it never comes with a change of state.
    void streamTitleChanged(const QString& title);
    // streamName() changed; it never comes with a change of state.
    void streamNameChanged(const QString& name);
    // The connection of an endless network stream that played ended (the
    // server closed or broke it), seen as it ended: the output still plays
    // what was buffered, and the state follows once that has played out,
    // unless the listener opens or reopens the stream meanwhile.
    void sourceEnded();
};
