#include "TrayIcon.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QWidget>

TrayIcon::TrayIcon(QWidget* mainWindow, QObject* parent)
    : QObject(parent), m_mainWindow(mainWindow)
{
    m_cycleTimer.setInterval(300);
    connect(&m_cycleTimer, &QTimer::timeout, this, &TrayIcon::nextFrame);
    m_leftClickTimer.setSingleShot(true);
    connect(&m_leftClickTimer, &QTimer::timeout, this, [this] { showMenu(m_leftMenu); });
    connect(&m_icon, &QSystemTrayIcon::activated, this, &TrayIcon::activate);
}

TrayIcon::~TrayIcon()
{
    m_icon.hide();
}

bool TrayIcon::available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::setHint(const QString& hint)
{
    m_hint = hint;
    m_icon.setToolTip(hint);
}

void TrayIcon::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        m_leftClickTimer.stop();
}

void TrayIcon::setIcons(const QList<QIcon>& frames, const QIcon& still)
{
    m_frames = frames;
    m_still = still;
    if (!cycleIcons())
        m_icon.setIcon(still);
}

void TrayIcon::setCycleIcons(bool cycle)
{
    if (cycle == cycleIcons())
        return;
    if (cycle && !m_frames.isEmpty()) {
        m_cycleTimer.start();
        nextFrame();
    } else {
        m_cycleTimer.stop();
        m_frame = -1;
        m_icon.setIcon(m_still);
    }
}

void TrayIcon::setCycleInterval(int milliseconds)
{
    m_cycleTimer.setInterval(milliseconds);
}

void TrayIcon::nextFrame()
{
    m_frame = (m_frame + 1) % static_cast<int>(m_frames.size());
    m_icon.setIcon(m_frames.at(m_frame));
}

void TrayIcon::setMenus(QMenu* leftMenu, QMenu* rightMenu)
{
    m_leftMenu = leftMenu;
    m_rightMenu = rightMenu;
}

void TrayIcon::show()
{
    m_icon.show();
}

void TrayIcon::activate(QSystemTrayIcon::ActivationReason reason)
{
    if (!m_enabled)
        return;
    switch (reason) {
    case QSystemTrayIcon::Context:
        m_leftClickTimer.stop();
        showMenu(m_rightMenu);
        break;
    case QSystemTrayIcon::Trigger:
        m_leftClickTimer.start(QApplication::doubleClickInterval());
        break;
    case QSystemTrayIcon::DoubleClick:
        m_leftClickTimer.stop();
        Q_EMIT doubleClicked();
        break;
    default:
        break;
    }
}

void TrayIcon::showMenu(QMenu* menu)
{
    if (!menu || !m_enabled)
        return;
    Q_EMIT menuShown(menu);
    menu->popup(QCursor::pos());
}

void TrayIcon::showMainWindow()
{
    if (!m_mainWindow)
        return;
    m_mainWindow->show();
    m_mainWindow->setWindowState(m_mainWindow->windowState() & ~Qt::WindowMinimized);
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}

void TrayIcon::hideMainWindow()
{
    if (m_mainWindow)
        m_mainWindow->hide();
}
