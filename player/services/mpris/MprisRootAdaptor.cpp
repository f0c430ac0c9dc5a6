/*
 * Answers the root interface's property reads with fixed values and the Mpris lists, and passes
 * Raise and Quit on to PlayerRemote.
 */
#include "player/services/mpris/MprisRootAdaptor.h"

#include "player/services/mpris/MprisProperties.h"

MprisRootAdaptor::MprisRootAdaptor(QObject* object, PlayerRemote& player, const QString& identity)
    : QDBusAbstractAdaptor(object)
    , m_player(player)
    , m_identity(identity)
{
}

QString MprisRootAdaptor::desktopEntry() const
{
    return QLatin1String(Mpris::DesktopEntry);
}

QStringList MprisRootAdaptor::supportedUriSchemes() const
{
    return Mpris::supportedUriSchemes();
}

QStringList MprisRootAdaptor::supportedMimeTypes() const
{
    return Mpris::supportedMimeTypes();
}

void MprisRootAdaptor::Raise()
{
    m_player.raiseWindow();
}

// Only posts the call, so endProgram never runs inside the D-Bus dispatch. With the adaptor as
// context, the posted call is dropped if the adaptor is destroyed first.
void MprisRootAdaptor::Quit()
{
    // After the reply has left: the program ends with the closing sequence.
    QMetaObject::invokeMethod(this, [this] { m_player.endProgram(); }, Qt::QueuedConnection);
}
