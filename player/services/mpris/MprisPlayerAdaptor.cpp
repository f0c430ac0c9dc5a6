/*
 * Translates bus calls into calls on the player, and property reads into values worked out from
 * its present state. No playback state is kept here: each read asks remoteState() afresh and
 * leaves the mapping to the Mpris functions. Commands that make no sense in the present state are
 * dropped silently, while an address that cannot be opened gets an error reply.
 */
#include "player/services/mpris/MprisPlayerAdaptor.h"

#include "player/services/mpris/MprisProperties.h"

#include <QDBusMessage>

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject* object, PlayerRemote& player, const QDBusConnection& bus,
                                       QString artUrl)
    : QDBusAbstractAdaptor(object)
    , m_player(player)
    , m_bus(bus)
    , m_artUrl(std::move(artUrl))
{
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return Mpris::playbackStatusOf(m_player.remoteState());
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return Mpris::metadataOf(m_player.remoteState(), m_artUrl);
}

double MprisPlayerAdaptor::volume() const
{
    return Mpris::volumeOf(m_player.remoteState().volume);
}

void MprisPlayerAdaptor::setVolume(double volume)
{
    // NaN gives no position and leaves the volume alone; 1.7 is taken as 1.0.
    if (const std::optional<int> position = Mpris::volumePositionOf(volume))
        m_player.setVolumePosition(*position);
}

bool MprisPlayerAdaptor::canPlay() const
{
    return Mpris::canPlayOf(m_player.remoteState());
}

bool MprisPlayerAdaptor::canStep() const
{
    return m_player.remoteState().canStep;
}

void MprisPlayerAdaptor::Next()
{
    m_player.stepStation(+1);
}

void MprisPlayerAdaptor::Previous()
{
    m_player.stepStation(-1);
}

void MprisPlayerAdaptor::Play()
{
    m_player.playLastStation();
}

void MprisPlayerAdaptor::Pause()
{
    if (m_player.remoteState().playing)
        m_player.pausePlayback();
}

void MprisPlayerAdaptor::PlayPause()
{
    // Paused and stopped both lead to Play().
    if (m_player.remoteState().playing)
        Pause();
    else
        Play();
}

void MprisPlayerAdaptor::Stop()
{
    // One snapshot serves both tests. A paused station is stopped too, which ends the paused
    // state.
    const RemoteState state = m_player.remoteState();
    if (state.playing || state.paused)
        m_player.stopPlayback();
}

void MprisPlayerAdaptor::OpenUri(const QString& uri, const QDBusMessage& message)
{
    if (!Mpris::isOpenableUri(uri)) {
        // Keeps Qt from sending its own empty reply when the slot returns, as the error sent here
        // is already the answer to the call.
        message.setDelayedReply(true);
        m_bus.send(message.createErrorReply(
            QDBusError::InvalidArgs, QStringLiteral("Not an http, https, mms or rtsp address, nor a playable file that is there: ") + uri));
        return;
    }
    m_player.playAddress(Mpris::addressOf(uri));
}
