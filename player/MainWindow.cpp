#include "player/MainWindow.h"

#include "player/MainWindowWidgets.h"

#include "platform/CloseRequestServer.h"
#include "platform/Dialogs.h"
#include "platform/ErrorTexts.h"
#include "platform/LogCategories.h"
#include "platform/TrayIcon.h"
#include "player/NowPlayingRemote.h"
#include "player/directory/StationPictures.h"
#include "player/playback/NowPlaying.h"
#include "player/StationTreeModel.h"
#include "player/UpdaterHandOff.h"

#include <QCloseEvent>
#include <QTimer>

const char* const ApplicationTitle = QT_TRANSLATE_NOOP("MainWindow", "云雀星网络收音机");

MainWindow::MainWindow(const PlayerServices& services, QWidget* parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_catalogue(std::make_unique<StationCatalogue>(services.folders().dataFolder))
    , m_stationPictures(std::make_unique<StationPictures>())
    , m_nowPlaying(std::make_unique<NowPlaying>(*m_catalogue, tr(ApplicationTitle)))
    , m_remote(std::make_unique<NowPlayingRemote>(
          *m_nowPlaying, NowPlayingRemote::Window{[this] { showMainWindow(); }, [this] { endProgram(); },
                                                  [this](const std::exception& error) { showError(error); },
                                                  [this](const QString& url) { return m_stationPictures->pictureFileUrl(url); }}))
    , m_updaterHandOff(std::make_unique<UpdaterHandOff>(services.folders(), *services.shell))
{
    m_treeModel = std::make_unique<StationTreeModel>(*m_catalogue);
    m_ui = std::make_unique<MainWindowWidgets>(*this, *m_treeModel);
    connectControls();
    connectMenus();
    followNowPlaying();
    restoreState();
    // The updater asks the running player to close; it gets the same closing
    // sequence as the close button, again for every request while we live.
    m_closeRequests = new CloseRequestServer(QString::fromUtf8(ApplicationTitle), [this] { close(); }, this);
    if (!m_closeRequests->listen())
        qCWarning(playerLog, "the updater cannot ask this player to close: it will wait for it to end");
}

MainWindow::~MainWindow()
{
    releaseComponents();
}

bool MainWindow::saveOnClose()
{
    try {
        saveState();
    } catch (const std::exception& error) {
        showError(error);
        return false;
    }
    return true;
}

bool MainWindow::endSession()
{
    if (m_closed)
        return true;
    bool saved = true;
    try {
        saveState();
    } catch (const std::exception& error) {
        qCWarning(playerLog, "%s", qUtf8Printable(translatedErrorText(QString::fromUtf8(error.what()))));
        saved = false;
    }
    finishClosing();
    hide();
    return saved;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A close request that arrives while the error box or the question of a
    // failed save is open finds Qt's close already under way: no second box.
    if (m_closed) {
        event->ignore();
        return;
    }
    if (!saveOnClose() && !confirmExitWithoutSaving()) {
        event->ignore();
        return;
    }
    event->accept();
    finishClosing();
    Q_EMIT closed();
}

bool MainWindow::confirmExitWithoutSaving()
{
    // A read-only or full folder would otherwise keep the program from ever
    // ending; the files on disk stay as they were.
    return m_services.dialogs->messageBox(this, tr("保存失败，仍要退出吗？"), tr("提示"),
                                         MessageButtons::YesNoDefaultNo, MessageIcon::Question)
        == MessageResult::Yes;
}

void MainWindow::finishClosing()
{
    m_closed = true;
    m_closeRequests->stopListening();
    Q_EMIT closingFinished();
}

void MainWindow::confirmExit()
{
    const MessageResult answer = m_services.dialogs->messageBox(this, tr("真的要退出云雀星收音机吗？"),
                                                           tr("提示"), MessageButtons::YesNo,
                                                           MessageIcon::Question);
    if (answer == MessageResult::Yes)
        close();
}

void MainWindow::showMainWindow(const QString& activationToken)
{
    m_ui->tray->showMainWindow(activationToken);
}

void MainWindow::hideMainWindow()
{
    m_ui->tray->hideMainWindow();
}

void MainWindow::hideToTray()
{
    // Without a notification area a hidden window could never come back.
    if (!TrayIcon::available())
        return;
    // Hide once the minimise has been handled by the window system.
    QTimer::singleShot(0, this, &MainWindow::hideMainWindow);
}

void MainWindow::showError(const std::exception& error)
{
    showErrorBox(*m_services.dialogs, this, QString::fromUtf8(error.what()));
}
