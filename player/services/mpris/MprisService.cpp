/*
 * Puts the player on the bus and announces its changes. The constructor creates the two adaptors,
 * then registers the object and the name; from then on refresh() queues announceChanges(), which
 * compares the player's state with the last announced one and signals the difference.
 */
#include "player/services/mpris/MprisService.h"

#include "platform/LogCategories.h"
#include "player/services/mpris/MprisPlayerAdaptor.h"
#include "player/services/mpris/MprisProperties.h"
#include "player/services/mpris/MprisRootAdaptor.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

MprisService::MprisService(PlayerRemote& player, const QString& identity, const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_player(player)
    , m_bus(bus)
    , m_announced(player.remoteState())
    , m_artUrl(Mpris::installedIconUrl())
{
    // Both adaptors are children of this object, which owns them. They are created before
    // registration because ExportAdaptors publishes the adaptors attached to the object.
    new MprisRootAdaptor(this, player, identity);
    new MprisPlayerAdaptor(this, player, bus, m_artUrl);
    m_registered = registerOnBus();
}

MprisService::~MprisService()
{
    // Without registration there is nothing to give back: the name may belong to another player.
    if (!m_registered)
        return;
    m_bus.unregisterService(QLatin1String(Mpris::ServiceName));
    m_bus.unregisterObject(QLatin1String(Mpris::ObjectPath));
}

bool MprisService::registerOnBus()
{
    if (!m_bus.isConnected()) {
        qCInfo(mprisLog, "No session bus: media keys and desktop widgets do not reach the player");
        return false;
    }
    // The object goes first, so a client that sees the name appear already finds the interfaces
    // behind it.
    if (!m_bus.registerObject(QLatin1String(Mpris::ObjectPath), this, QDBusConnection::ExportAdaptors)) {
        qCInfo(mprisLog, "The media player object could not be registered on the session bus");
        return false;
    }
    if (!m_bus.registerService(QLatin1String(Mpris::ServiceName))) {
        // Another player of ours has the name: it answers the media keys.
        qCInfo(mprisLog, "%s is taken: media keys and desktop widgets control the other player", Mpris::ServiceName);
        m_bus.unregisterObject(QLatin1String(Mpris::ObjectPath));
        return false;
    }
    return true;
}

void MprisService::refresh()
{
    // One queued call covers any number of refreshes until it runs.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(this, &MprisService::announceChanges, Qt::QueuedConnection);
}

void MprisService::announceChanges()
{
    // Cleared before the state is read, so a refresh() from here on queues a new announcement
    // instead of being lost.
    m_refreshPending = false;
    const RemoteState now = m_player.remoteState();
    const QVariantMap changed = Mpris::changedPlayerProperties(m_announced, now, m_artUrl);
    // Stored even when nothing is sent, so the next comparison starts from the current state.
    m_announced = now;
    if (!m_registered || changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(Mpris::ObjectPath),
                                                     QLatin1String(Mpris::PropertiesInterface),
                                                     QStringLiteral("PropertiesChanged"));
    // PropertiesChanged carries the interface name, the changed values and the names of properties
    // invalidated without a value; that last list is empty since the values are sent.
    signal << QLatin1String(Mpris::PlayerInterface) << changed << QStringList();
    m_bus.send(signal);
}
