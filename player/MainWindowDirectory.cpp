// 查找电台…: the station directory's window, one at a time, playing through
// the main window's playback and adding to its catalogue.

#include "player/MainWindow.h"

#include "player/MainWindowWidgets.h"

#include "platform/Dialogs.h"
#include "player/directory/DirectoryWindow.h"
#include "player/network/NetworkServices.h"
#include "player/playback/NowPlaying.h"
#include "player/playback/PlayerFactory.h"
#include "player/services/proxy/ComponentProxies.h"
#include "player/StationTreeView.h"

#include <QApplication>
#include <QLocale>

void MainWindow::showDirectoryWindow()
{
    if (!m_directoryWindow) {
        DirectoryWindow::Host host;
        host.catalogue = m_catalogue.get();
        host.selection = m_ui->stationTree;
        host.stationPictures = m_stationPictures.get();
        // The country the locale names opens the window on its stations.
        const QLocale locale;
        if (locale.territory() != QLocale::AnyTerritory)
            host.homeCountry = QLocale::territoryToCode(locale.territory());
        host.play = [this](const QString& name, const QString& url) { m_nowPlaying->playDirectoryResult(name, url); };
        // A tree file that could not be read is never replaced.
        host.treeFileWritable = [this] { return !m_treeFileUnsafe; };
        host.proxiesFor = [players = m_services.players](const MediaProxy& proxy, const QUrl& url) {
            return players ? players->proxiesFor(proxy, url) : QStringList();
        };
        // The directory is reached the way the first player component reaches streams.
        const MediaProxy proxy = m_services.registry ? windowsMediaProxy(*m_services.registry) : MediaProxy::system();
        m_directoryWindow = m_services.network ? m_services.network->createDirectoryWindow(std::move(host), proxy, this) : nullptr;
        if (!m_directoryWindow) {
            m_services.dialogs->messageBox(this, tr("电台目录无法打开：程序文件不完整。"),
                                           QApplication::applicationDisplayName(), MessageButtons::Ok, MessageIcon::Error);
            return;
        }
    }
    m_directoryWindow->show();
    m_directoryWindow->raise();
    m_directoryWindow->activateWindow();
}
