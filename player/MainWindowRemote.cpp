// What desktop media controls see of the main window and may ask of it:
// the Play and Stop buttons, the volume slider, the tray's "show" and the
// end of a session.

#include "MainWindow.h"

#include <QCoreApplication>
#include <QSlider>
#include <QToolButton>

RemoteState MainWindow::remoteState() const
{
    RemoteState state;
    state.playing = m_stopButton->isEnabled();
    state.canPlay = !m_lastStationUrl.empty();
    state.stationName = m_nowPlayingName;
    state.streamTitle = m_streamTitle;
    state.url = m_nowPlayingUrl;
    state.volume = m_volumeSlider->value();
    return state;
}

void MainWindow::playLastStation()
{
    if (m_stopButton->isEnabled() || m_lastStationUrl.empty())
        return;
    try {
        // Looked up again: the station may have been edited since.
        playMenuStation(m_lastStationName);
    } catch (const std::exception& error) {
        showError(error);
    }
}

void MainWindow::stopPlayback()
{
    if (m_stopButton->isEnabled())
        stop();
}

void MainWindow::setVolumePosition(int position)
{
    m_volumeSlider->setValue(position);
}

void MainWindow::playAddress(const QString& url)
{
    playTypedUrl(url);
}

void MainWindow::raiseWindow()
{
    showMainWindow();
}

void MainWindow::endProgram()
{
    const bool saved = endSession();
    QCoreApplication::exit(saved ? 0 : 1);
}
