/*
 * Passes the requests of a remote control on to NowPlaying or to the window's callbacks, and
 * gathers the playback state into one RemoteState on request. It keeps no playback state of its
 * own: a change in NowPlaying is announced by remoteStateChanged, and the listener then calls
 * remoteState for the new values. NowPlaying is held by reference and must outlive this object.
 */
#include "player/NowPlayingRemote.h"

#include "player/playback/NowPlaying.h"

NowPlayingRemote::NowPlayingRemote(NowPlaying& nowPlaying, Window window, QObject* parent)
    : QObject(parent)
    , m_nowPlaying(nowPlaying)
    , m_window(std::move(window))
{
    // Signal to signal: the announcement carries no data.
    connect(&m_nowPlaying, &NowPlaying::changed, this, &NowPlayingRemote::remoteStateChanged);
}

RemoteState NowPlayingRemote::remoteState() const
{
    RemoteState state;
    state.playing = m_nowPlaying.isPlaying();
    state.paused = m_nowPlaying.isPaused();
    state.canPlay = m_nowPlaying.canReplay();
    state.canStep = m_nowPlaying.canStep();
    state.stationName = m_nowPlaying.mediaName();
    state.streamTitle = m_nowPlaying.streamTitle();
    state.url = m_nowPlaying.url();
    state.volume = m_nowPlaying.volume();
    // An opened address is no station with a picture of its own.
    if (m_window.pictureOf && !m_nowPlaying.isTypedAddress() && !state.url.isEmpty())
        state.pictureUrl = m_window.pictureOf(state.url);
    return state;
}

void NowPlayingRemote::playLastStation()
{
    // Errors of replaying and stepping are shown by the window instead of reaching the remote
    // caller. showError is called untested, as are raise and endProgram, so those three must be
    // set; pictureOf may stay empty.
    try {
        m_nowPlaying.replay();
    } catch (const std::exception& error) {
        m_window.showError(error);
    }
}

// The tray wheel sends -1 or +1 here, one station per signal however many notches it reports.
void NowPlayingRemote::stepStation(int step)
{
    try {
        m_nowPlaying.stepStation(step);
    } catch (const std::exception& error) {
        m_window.showError(error);
    }
}

void NowPlayingRemote::pausePlayback()
{
    m_nowPlaying.pause();
}

void NowPlayingRemote::stopPlayback()
{
    // A stop request while nothing plays or is paused is ignored.
    if (m_nowPlaying.isPlaying() || m_nowPlaying.isPaused())
        m_nowPlaying.stop();
}

void NowPlayingRemote::setVolumePosition(int position)
{
    m_nowPlaying.setVolume(position);
}

void NowPlayingRemote::playAddress(const QString& url)
{
    m_nowPlaying.playAddress(url);
}

void NowPlayingRemote::raiseWindow()
{
    m_window.raise();
}

void NowPlayingRemote::endProgram()
{
    m_window.endProgram();
}
