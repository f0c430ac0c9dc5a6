#pragma once
// The media player's root interface: what the player is called, and the
// window raise and program quit that desktop widgets offer.

#include <QDBusAbstractAdaptor>
#include <QStringList>

class PlayerRemote;

class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ yes)
    Q_PROPERTY(bool CanRaise READ yes)
    Q_PROPERTY(bool HasTrackList READ no)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    // object: the exported object this interface is part of.
    MprisRootAdaptor(QObject* object, PlayerRemote& player, const QString& identity);

    bool yes() const { return true; }
    bool no() const { return false; }
    QString identity() const { return m_identity; }
    QString desktopEntry() const;
    QStringList supportedUriSchemes() const;
    QStringList supportedMimeTypes() const;

public Q_SLOTS:
    void Raise();
    void Quit();

private:
    PlayerRemote& m_player;
    QString m_identity;
};
