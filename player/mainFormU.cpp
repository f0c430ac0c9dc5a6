#include "mainFormU.h"

#include "CloseRequestServer.h"
#include "PlaybackMonitor.h"
#include "StationTreeModel.h"
#include "Dialogs.h"
#include "TrayIcon.h"

#include <QCloseEvent>
#include <QTimer>

const char* const ApplicationTitle = "云雀星网络收音机";

TMainForm::TMainForm(const PlayerServices& services, QWidget* parent)
    : QMainWindow(parent), FServices(services), FCatalogue(std::make_unique<StationCatalogue>(services.AppDir))
{
    CreateControls();
    CreateMenus();
    CreateTray();
    FormCreate();
    // The updater asks the running player to close; it gets the same closing
    // sequence as the close button, again for every request while we live.
    FCloseRequests = new CloseRequestServer(QString::fromUtf8(ApplicationTitle), [this] { close(); }, this);
    FCloseRequests->Listen();
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

bool TMainForm::CloseMainWindow()
{
    try {
        FormClose();
    } catch (const std::exception& error) {
        ShowError(error);
        return false;
    }
    return true;
}

bool TMainForm::EndSession()
{
    if (FClosed)
        return true;
    bool saved = true;
    try {
        FormClose();
    } catch (const std::exception& error) {
        qWarning("%s", error.what());
        saved = false;
    }
    FinishClosing();
    hide();
    return saved;
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // A close request that arrives while the error box or the question of a
    // failed save is open finds Qt's close already under way: no second box.
    if (FClosed) {
        event->ignore();
        return;
    }
    if (!CloseMainWindow() && !ConfirmExitWithoutSaving()) {
        event->ignore();
        return;
    }
    event->accept();
    FinishClosing();
    Q_EMIT Closed();
}

bool TMainForm::ConfirmExitWithoutSaving()
{
    // A read-only or full folder would otherwise keep the program from ever
    // ending; the files on disk stay as they were.
    return FServices.Dialogs->MessageBox(this, QStringLiteral("保存失败，仍要退出吗？"), QStringLiteral("提示"),
                                         MsgButtons::YesNoDefaultNo, MsgIcon::Question)
        == MsgResult::Yes;
}

void TMainForm::FinishClosing()
{
    FClosed = true;
    FCloseRequests->StopListening();
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        ApplicationEvents1Minimize();
}

void TMainForm::nExitClick()
{
    const MsgResult answer = FServices.Dialogs->MessageBox(this, QStringLiteral("真的要退出云雀星收音机吗？"),
                                                           QStringLiteral("提示"), MsgButtons::YesNo,
                                                           MsgIcon::Question);
    if (answer == MsgResult::Yes)
        close();
}

void TMainForm::ShowMainWindow()
{
    Tray->ShowMainWindow();
}

void TMainForm::HideMainWindow()
{
    Tray->HideMainWindow();
}

void TMainForm::ApplicationEvents1Minimize()
{
    // Without a notification area a hidden window could never come back.
    if (!TrayIcon::Available())
        return;
    // Hide once the minimise has been handled by the window system.
    QTimer::singleShot(0, this, &TMainForm::HideMainWindow);
}

void TMainForm::ShowError(const std::exception& error)
{
    ShowErrorBox(*FServices.Dialogs, this, QString::fromUtf8(error.what()));
}
