// Play and Stop, the recent stations of the File menu, the open-URL dialog,
// the volume, and the window's controls following what plays.

#include "player/MainWindow.h"

#include "player/MainWindowWidgets.h"

#include "platform/LogCategories.h"
#include "platform/media/WaveVolume.h"
#include "platform/TrayIcon.h"
#include "player/playback/NowPlaying.h"
#include "player/playback/OpenUrlDialog.h"
#include "player/playback/VolumeLevel.h"
#include "player/StationTreeView.h"
#include "player/StatusLabel.h"
#include "player/TrayMouseBlock.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>

// Ties the window's controls to what plays, in both directions. NowPlaying's signals set the
// labels, buttons, status bar, tray and volume slider, and a started station also goes into the
// recent list, from which the File menu's items are rebuilt. The commands go the other way,
// handing a node, an address, a station name or a volume to NowPlaying. The widgets and NowPlaying
// must exist before followNowPlaying() runs.
void MainWindow::followNowPlaying()
{
    NowPlaying* playing = m_nowPlaying.get();
    connect(playing, &NowPlaying::stateTextChanged, m_ui->stateLabel, &StatusLabel::setStatusText);
    connect(playing, &NowPlaying::positionTextChanged, m_ui->positionLabel, &StatusLabel::setStatusText);
    connect(playing, &NowPlaying::bitRateTextChanged, m_ui->bitRateLabel, &StatusLabel::setStatusText);
    // showMessage() also takes a timeout, which the signal does not carry; through the lambda its
    // default applies, and the text stays until another replaces it.
    connect(playing, &NowPlaying::statusMessage, m_ui->statusBar, [this](const QString& text) { m_ui->statusBar->showMessage(text); });
    connect(playing, &NowPlaying::toolTipChanged, m_ui->statusBar, &QWidget::setToolTip);
    connect(playing, &NowPlaying::playEnabledChanged, m_ui->playButton, &QWidget::setEnabled);
    connect(playing, &NowPlaying::stopEnabledChanged, m_ui->stopButton, &QWidget::setEnabled);
    connect(playing, &NowPlaying::trayHintChanged, m_ui->tray, &TrayIcon::setHint);
    connect(playing, &NowPlaying::trayCyclingChanged, m_ui->tray, &TrayIcon::setCycleIcons);
    connect(playing, &NowPlaying::trayCycleIntervalChanged, m_ui->tray, &TrayIcon::setCycleInterval);
    connect(playing, &NowPlaying::stationStarted, this, &MainWindow::addRecentStation);
    // The slider and the media controls move the volume alike.
    playing->setVolume(m_ui->volumeSlider->value());
    // Connected after the slider's value was handed over, so that first setVolume() does not come
    // back to the slider.
    connect(playing, &NowPlaying::volumeChanged, m_ui->volumeSlider, &QSlider::setValue);
}

void MainWindow::playSelectedStation()
{
    m_nowPlaying->playSelected(m_ui->stationTree->selectedNode());
}

void MainWindow::stop()
{
    m_nowPlaying->stop();
}

void MainWindow::showOpenUrlDialog()
{
    const TrayMouseBlock block(*m_ui->tray);
    // The dialog works on its own ProfileFile for the settings path, and the callback plays the
    // address through this window.
    OpenUrlDialog dialog(this, ProfileFile(m_iniPath), [this](const QString& url) { m_nowPlaying->playAddress(url); });
    dialog.exec();
}

void MainWindow::addRecentStation(const std::string& name)
{
    m_recent.add(name);
    rebuildRecentMenu();
}

QList<QAction*> MainWindow::recentItems() const
{
    const QList<QAction*> items = m_ui->fileMenu->actions();
    // The recent items are those strictly between the two marker actions. With the markers at 1
    // and 4, first is 2 and the length 4 - 2 = 2, giving items 2 and 3; with the markers side by
    // side the length is 0 and the list empty. Both markers must stay in the menu, in this order.
    const qsizetype first = items.indexOf(m_ui->recentStart) + 1;
    return items.mid(first, items.indexOf(m_ui->recentEnd) - first);
}

void MainWindow::rebuildRecentMenu()
{
    // recentItems() returns a list of its own, so taking actions out of the menu does not disturb
    // the loop.
    for (QAction* item : recentItems()) {
        m_ui->fileMenu->removeAction(item);
        // The rebuild may run while an item's own triggered signal is still being handled, so its
        // deletion waits for the event loop.
        item->deleteLater();
    }
    for (const RecentStations::Entry& entry : m_recent.entries()) {
        auto* item = new QAction(RecentStations::caption(entry), m_ui->fileMenu);
        // The lambda keeps a copy, because the entry can change or go while the menu item still
        // exists.
        const std::string name = entry.name;
        connect(item, &QAction::triggered, this, [this, name] { m_nowPlaying->playStation(name); });
        // Inserting each item just before the end marker keeps the order of the entries, top
        // first.
        m_ui->fileMenu->insertAction(m_ui->recentEnd, item);
    }
}

void MainWindow::applyVolume(int position)
{
    // The level applies at once; only keeping it for the next start can fail.
    if (m_services.volume && !m_services.volume->set(waveLevelOf(position)))
        qCWarning(playbackLog, "the volume level could not be kept for the next start");
    // A changed volume comes back to the slider through volumeChanged; QSlider reports no change
    // when set to the value it already has, so the round ends there.
    m_nowPlaying->setVolume(position);
}
