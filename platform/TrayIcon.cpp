#include "platform/TrayIcon.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QMenu>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

TrayIcon::TrayIcon(QWidget* mainWindow, QObject* parent)
    : QObject(parent), m_mainWindow(mainWindow)
{
    m_cycleTimer.setInterval(300);
    connect(&m_cycleTimer, &QTimer::timeout, this, &TrayIcon::nextFrame);
    m_leftClickTimer.setSingleShot(true);
    connect(&m_leftClickTimer, &QTimer::timeout, this, [this] { showMenu(m_leftMenu); });
    connect(&m_icon, &QSystemTrayIcon::activated, this, &TrayIcon::activate);
    // Qt's XEmbed tray window sends its wheel events on to the icon object.
    m_icon.installEventFilter(this);
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_icon && event->type() == QEvent::Wheel) {
        const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
        turnWheel(delta.y() != 0 ? delta.y() : delta.x());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TrayIcon::turnWheel(int angleDelta)
{
    if (!m_enabled)
        return;
    m_wheelDelta += angleDelta;
    const int notches = m_wheelDelta / 120;
    if (notches == 0)
        return;
    m_wheelDelta -= notches * 120;
    Q_EMIT wheelTurned(notches);
}

TrayIcon::~TrayIcon()
{
    m_icon.hide();
}

bool TrayIcon::available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TrayIcon::statusNotifierHost()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()
        && bus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

void TrayIcon::setHint(const QString& hint)
{
    m_hint = hint;
    m_icon.setToolTip(hint);
}

void TrayIcon::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // A click still waiting for the double-click interval is dropped too.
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
    if (cycle == m_cycling)
        return;
    m_cycling = cycle;
    // Frames nobody sees would wake the player ten times a second for as
    // long as it plays.
    if (cycle && !m_frames.isEmpty() && available()) {
        m_cycleTimer.start();
        nextFrame();
    } else {
        m_cycleTimer.stop();
        // nextFrame adds one before showing, so the next run starts at frame 0.
        m_frame = -1;
        m_icon.setIcon(m_still);
    }
}

void TrayIcon::setCycleInterval(int milliseconds)
{
    // Where the menu is exported, 300 is raised to 500 while 800 passes unchanged.
    m_cycleTimer.setInterval(m_exportsMenu ? std::max(milliseconds, StatusNotifierFrameMs) : milliseconds);
}

void TrayIcon::nextFrame()
{
    m_frame = (m_frame + 1) % static_cast<int>(m_frames.size());
    m_icon.setIcon(m_frames.at(m_frame));
}

void TrayIcon::setMenus(QMenu* leftMenu, QMenu* rightMenu, const QString& leftTitle)
{
    m_leftMenu = leftMenu;
    m_rightMenu = rightMenu;
    m_exportsMenu = statusNotifierHost() && rightMenu;
    if (!m_exportsMenu)
        return;
    if (leftMenu) {
        leftMenu->setTitle(leftTitle);
        // Null for an empty menu, and inserting before null appends. Otherwise both insertions go
        // before the old first action, giving left menu, separator, old first.
        QAction* first = rightMenu->actions().value(0);
        rightMenu->insertMenu(first, leftMenu);
        rightMenu->insertSeparator(first);
    }
    m_icon.setContextMenu(rightMenu);
    // An interval set before m_exportsMenu was known is raised to the minimum now.
    setCycleInterval(m_cycleTimer.interval());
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
        // A left click still waiting must not open its menu over this one.
        m_leftClickTimer.stop();
        if (!m_exportsMenu) // the host shows the exported one itself
            showMenu(m_rightMenu);
        break;
    case QSystemTrayIcon::Trigger:
        // The host tells where nothing is: no menu can open at the mouse.
        if (m_exportsMenu)
            Q_EMIT doubleClicked();
        else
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
    // Emitted before the menu opens, so directly connected slots can still change it.
    Q_EMIT menuShown(menu);
    menu->popup(QCursor::pos());
}

void TrayIcon::showMainWindow(const QString& activationToken)
{
    if (!m_mainWindow)
        return;
    m_mainWindow->show();
    m_mainWindow->setWindowState(m_mainWindow->windowState() & ~Qt::WindowMinimized);
    m_mainWindow->raise();
    // Qt's Wayland shell takes the token from the environment when the
    // window asks to be activated, and removes it there, as it does with
    // the one a tray host hands over (Qt 6.4 has no call for it). Set on
    // this, the window thread, at the moment it is used.
    const bool handsToken = !activationToken.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (handsToken)
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    m_mainWindow->activateWindow();
    // A compositor without activation leaves it: it must not stand for a
    // later activation, by then stale.
    if (handsToken && qgetenv("XDG_ACTIVATION_TOKEN") == activationToken.toUtf8())
        qunsetenv("XDG_ACTIVATION_TOKEN");
}

void TrayIcon::hideMainWindow()
{
    if (m_mainWindow)
        m_mainWindow->hide();
}
