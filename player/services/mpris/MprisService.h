#pragma once
// The player as an MPRIS2 media player on a bus: registers the object and
// the name for its lifetime, and tells listeners which properties changed
// when the player says its state may have. Without a bus, or with the name
// taken by another player, it registers nothing and the player runs as
// before.

#include "player/services/mpris/PlayerRemote.h"

#include <QDBusConnection>
#include <QObject>

class MprisService : public QObject {
    Q_OBJECT
public:
    // identity: the name desktop widgets show for the player.
    MprisService(PlayerRemote& player, const QString& identity, const QDBusConnection& bus, QObject* parent = nullptr);
    ~MprisService() override;
    MprisService(const MprisService&) = delete;
    MprisService& operator=(const MprisService&) = delete;

    bool isRegistered() const { return m_registered; }

    // Announces what changed since the last announcement, once the event
    // loop runs: the steps of one action (a station named, then its stream
    // opening) make one announcement of the state they end in.
    void refresh();

private:
    [[nodiscard]] bool registerOnBus();
    void announceChanges();

    PlayerRemote& m_player;
    QDBusConnection m_bus;
    RemoteState m_announced;
    QString m_artUrl; // the installed icon, found once
    bool m_registered = false;
    bool m_refreshPending = false;
};
