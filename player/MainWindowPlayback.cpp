// Play and Stop, the recent stations of the File menu, the open-URL dialog,
// the volume, and what the playback monitor shows on the window.

#include "player/MainWindow.h"

#include "platform/Gb18030Codec.h"
#include "platform/LogCategories.h"
#include "platform/media/WaveVolume.h"
#include "player/playback/OpenUrlDialog.h"
#include "player/playback/PlaybackMonitor.h"
#include "player/playback/StatusTexts.h"
#include "player/playback/VolumeLevel.h"
#include "player/StationTreeView.h"
#include "player/TrayMouseBlock.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

// Turns a chosen station or a typed address into a running stream and shows it on the window. A
// station name is looked up, its address decoded and put into the now-playing fields, then
// playStream hands it to the playback monitor; a typed address skips the lookup. Each successful
// start fills one of m_replayStation and m_replayAddress and clears the other, so a later replay
// has a single source. The setters at the end carry texts and button states back to the window,
// and remoteStateChanged is emitted where the remote state is affected.
void MainWindow::playSelectedStation()
{
    const CatalogueNode* node = m_stationTree->selectedNode();
    if (node && !node->isStation())
        return;
    // With no node selected, the name and address of the last station stay as they were, so Play
    // repeats that station.
    if (node) {
        m_lastStationName = node->text();
        m_lastStationUrl = lookupStation(m_lastStationName);
    }
    // Nothing is started or stopped here, and a running stream keeps its texts. With both replay
    // fields empty, remoteState() reports canPlay as false.
    if (m_lastStationUrl.empty()) {
        m_replayStation.clear(); // nothing left to play again
        m_replayAddress.clear();
        Q_EMIT remoteStateChanged();
        return;
    }
    m_replayStation = m_lastStationName;
    m_replayAddress.clear();
    addRecentStation(m_lastStationName);
    const QString address = showPlayingStation(m_lastStationName, m_lastStationUrl);
    m_playButton->setEnabled(false);
    playStream(address, m_currentRecord.playType);
}

void MainWindow::stop()
{
    // This flag is what separates stopping from pausePlayback(), which stops the monitor in the
    // same way but sets it.
    m_paused = false;
    m_playback->stop();
    Q_EMIT remoteStateChanged();
}

bool MainWindow::playMenuStation(const std::string& name)
{
    const std::string url = lookupStation(name);
    // Returning before any field changes lets playLastStation() tell a station that is gone from
    // one that was started.
    if (url.empty())
        return false;
    // m_lastStationName stays untouched, so Play without a selection still repeats its own last
    // station, not this one.
    m_replayStation = name;
    m_replayAddress.clear();
    const QString address = showPlayingStation(name, url);
    addRecentStation(name);
    playStream(address, m_currentRecord.playType);
    return true;
}

QString MainWindow::showPlayingStation(const std::string& name, const std::string& url)
{
    // Where the address leaves the catalogue's bytes: decoded here, once.
    const QString address = Gb18030Codec::toUnicode(url);
    const QString station = Gb18030Codec::toUnicode(name);
    m_statusBar->setToolTip(station + QLatin1Char(' ') + address);
    m_nowPlayingName = station;
    m_nowPlayingTyped = false;
    m_nowPlayingUrl = address;
    m_streamTitle.clear(); // the stream that gave it is about to go
    showNowPlaying();
    return address;
}

void MainWindow::showNowPlaying()
{
    // The status bar and the tray hint come from one call over the same fields, so the fields must
    // be set before this runs.
    const NowPlayingTexts texts =
        nowPlayingTexts(tr(ApplicationTitle), m_nowPlayingName, m_nowPlayingTyped, m_streamTitle);
    m_statusBar->showMessage(texts.status);
    m_tray->setHint(texts.trayHint);
    Q_EMIT remoteStateChanged();
}

void MainWindow::playStream(const QString& url, std::int32_t playType)
{
    // The selected, menu and typed paths all end here, so a new stream ends a pause whichever way
    // it was started.
    m_paused = false;
    m_playback->playStream(url, playType);
}

void MainWindow::showOpenUrlDialog()
{
    const TrayMouseBlock block(*m_tray);
    OpenUrlDialog dialog(this, ProfileFile(m_iniPath), [this](const QString& url) { playTypedUrl(url); });
    dialog.exec();
}

void MainWindow::playTypedUrl(const QString& url)
{
    m_bitRateLabel->clear();
    m_positionLabel->clear();
    m_statusBar->setToolTip(url);
    // The address stands in for the name, and the typed flag tells nowPlayingTexts() so.
    m_nowPlayingName = url;
    m_nowPlayingTyped = true;
    m_nowPlayingUrl = url;
    m_streamTitle.clear();
    // playLastStation() passes m_replayAddress itself as url, so clearing that field before this
    // point would empty url too.
    m_replayAddress = url;
    m_replayStation.clear();
    showNowPlaying();
    // A typed address is played by what it looks like, whatever the last
    // station's format was.
    playStream(url, 0);
}

void MainWindow::addRecentStation(const std::string& name)
{
    m_recent.add(name);
    rebuildRecentMenu();
}

QList<QAction*> MainWindow::recentItems() const
{
    const QList<QAction*> items = m_fileMenu->actions();
    // Both marks stay outside the result. For a menu of open, start, A, B, end, first is 2 and the
    // length is 4 - 2, giving A and B; adjacent marks give an empty list.
    const qsizetype first = items.indexOf(m_recentStart) + 1;
    return items.mid(first, items.indexOf(m_recentEnd) - first);
}

void MainWindow::rebuildRecentMenu()
{
    for (QAction* item : recentItems()) {
        m_fileMenu->removeAction(item);
        // The rebuild can run inside this item's own triggered signal, so deletion has to wait for
        // the event loop.
        item->deleteLater();
    }
    for (const RecentStations::Entry& entry : m_recent.entries()) {
        auto* item = new QAction(RecentStations::caption(entry), m_fileMenu);
        // The handler keeps its own copy, because choosing the item changes m_recent while the
        // name is still in use.
        const std::string name = entry.name;
        connect(item, &QAction::triggered, this, [this, name] { playMenuStation(name); });
        // Inserting before the end mark each time keeps the order of the entries.
        m_fileMenu->insertAction(m_recentEnd, item);
    }
}

void MainWindow::applyVolume(int position)
{
    // The level applies at once; only keeping it for the next start can fail.
    if (m_services.volume && !m_services.volume->set(waveLevelOf(position)))
        qCWarning(playbackLog, "the volume level could not be kept for the next start");
    Q_EMIT remoteStateChanged();
}

void MainWindow::setInfoText(const QString& text)
{
    m_stateLabel->setText(text);
}

void MainWindow::setPositionText(const QString& text)
{
    m_positionLabel->setText(text);
}

void MainWindow::setSpeedText(const QString& text)
{
    m_bitRateLabel->setText(text);
}

void MainWindow::setStatusText(const QString& text)
{
    // The now-playing fields stay as they are, so the next showNowPlaying() replaces this text.
    m_statusBar->showMessage(text);
}

void MainWindow::setStreamTitle(const QString& title)
{
    // Only a change repaints: an error the status bar shows stays, since a
    // failing stream clears its title before it reports the error.
    if (title == m_streamTitle || m_nowPlayingName.isEmpty())
        return;
    m_streamTitle = title;
    showNowPlaying();
}

void MainWindow::setPlayEnabled(bool enabled)
{
    m_playButton->setEnabled(enabled);
}

void MainWindow::setStopEnabled(bool enabled)
{
    m_stopButton->setEnabled(enabled);
    // remoteState() reads playing from this button, so its change has to be announced; the Play
    // button has no part in that state.
    Q_EMIT remoteStateChanged();
}

bool MainWindow::trayCycling() const
{
    return m_tray->cycleIcons();
}

void MainWindow::setTrayCycling(bool on)
{
    m_tray->setCycleIcons(on);
}

void MainWindow::setTrayCycleInterval(int ms)
{
    m_tray->setCycleInterval(ms);
}
