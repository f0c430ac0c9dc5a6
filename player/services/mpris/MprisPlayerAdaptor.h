#pragma once
// The media player's playback interface: what media keys and desktop widgets
// read and press. A live stream has no seek and no next track; its pause
// stops it and keeps it as what Play opens again.

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QVariantMap>

class QDBusMessage;
class PlayerRemote;

class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanGoNext READ canStep)
    Q_PROPERTY(bool CanGoPrevious READ canStep)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ yes)
    Q_PROPERTY(bool CanSeek READ no)
    Q_PROPERTY(bool CanControl READ yes)
public:
    // object: the exported object this interface is part of; bus: where
    // error replies go.
    // artUrl: the picture the metadata names, empty for none.
    MprisPlayerAdaptor(QObject* object, PlayerRemote& player, const QDBusConnection& bus, QString artUrl);

    QString playbackStatus() const;
    QVariantMap metadata() const;
    double volume() const;
    void setVolume(double volume);
    qlonglong position() const { return 0; }
    double rate() const { return 1.0; }
    void setRate(double) {}
    bool canPlay() const;
    bool canStep() const;
    bool yes() const { return true; }
    bool no() const { return false; }

public Q_SLOTS:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    // The next and the previous station of the playing station's group.
    void Next();
    void Previous();
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath&, qlonglong) {}
    // Plays an http, https, mms or rtsp address, or a file:// address of a
    // playable file that is there, as a typed one; any other gets an InvalidArgs
    // error and changes nothing.
    void OpenUri(const QString& uri, const QDBusMessage& message);

Q_SIGNALS:
    void Seeked(qlonglong position);

private:
    PlayerRemote& m_player;
    QDBusConnection m_bus;
    QString m_artUrl;
};
