#include "TrayIcon.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QWidget>

TrayIcon::TrayIcon(QWidget* mainWindow, QObject* parent)
    : QObject(parent), FMainWindow(mainWindow)
{
    FCycleTimer.setInterval(300);
    connect(&FCycleTimer, &QTimer::timeout, this, &TrayIcon::NextFrame);
    FLeftClickTimer.setSingleShot(true);
    connect(&FLeftClickTimer, &QTimer::timeout, this, [this] { ShowMenu(FLeftMenu); });
    connect(&FIcon, &QSystemTrayIcon::activated, this, &TrayIcon::Activate);
}

TrayIcon::~TrayIcon()
{
    FIcon.hide();
}

bool TrayIcon::Available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::SetHint(const QString& hint)
{
    FHint = hint;
    FIcon.setToolTip(hint);
}

void TrayIcon::SetEnabled(bool enabled)
{
    FEnabled = enabled;
    if (!enabled)
        FLeftClickTimer.stop();
}

void TrayIcon::SetIcons(const QList<QIcon>& frames, const QIcon& still)
{
    FFrames = frames;
    FStill = still;
    if (!CycleIcons())
        FIcon.setIcon(still);
}

void TrayIcon::SetCycleIcons(bool cycle)
{
    if (cycle == CycleIcons())
        return;
    if (cycle && !FFrames.isEmpty()) {
        FCycleTimer.start();
        NextFrame();
    } else {
        FCycleTimer.stop();
        FFrame = -1;
        FIcon.setIcon(FStill);
    }
}

void TrayIcon::SetCycleInterval(int milliseconds)
{
    FCycleTimer.setInterval(milliseconds);
}

void TrayIcon::NextFrame()
{
    FFrame = (FFrame + 1) % static_cast<int>(FFrames.size());
    FIcon.setIcon(FFrames.at(FFrame));
}

void TrayIcon::SetMenus(QMenu* leftMenu, QMenu* rightMenu)
{
    FLeftMenu = leftMenu;
    FRightMenu = rightMenu;
}

void TrayIcon::Show()
{
    FIcon.show();
}

void TrayIcon::Activate(QSystemTrayIcon::ActivationReason reason)
{
    if (!FEnabled)
        return;
    switch (reason) {
    case QSystemTrayIcon::Context:
        FLeftClickTimer.stop();
        ShowMenu(FRightMenu);
        break;
    case QSystemTrayIcon::Trigger:
        FLeftClickTimer.start(QApplication::doubleClickInterval());
        break;
    case QSystemTrayIcon::DoubleClick:
        FLeftClickTimer.stop();
        Q_EMIT DoubleClicked();
        break;
    default:
        break;
    }
}

void TrayIcon::ShowMenu(QMenu* menu)
{
    if (!menu || !FEnabled)
        return;
    Q_EMIT MenuShown(menu);
    menu->popup(QCursor::pos());
}

void TrayIcon::ShowMainWindow()
{
    if (!FMainWindow)
        return;
    FMainWindow->show();
    FMainWindow->setWindowState(FMainWindow->windowState() & ~Qt::WindowMinimized);
    FMainWindow->raise();
    FMainWindow->activateWindow();
}

void TrayIcon::HideMainWindow()
{
    if (FMainWindow)
        FMainWindow->hide();
}
