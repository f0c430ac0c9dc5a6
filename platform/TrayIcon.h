#pragma once
// The notification-area icon: a hint, an enabled flag (a disabled icon ignores
// the mouse), a still icon or a cycling animation, a menu per mouse button,
// and showing or hiding the main window.
//
// Two kinds of host: an XEmbed tray hands us the mouse, so each button pops
// its menu where the mouse is. A StatusNotifierItem host (KDE, GNOME's
// AppIndicator extension, every Wayland session) shows the one menu we export
// itself and only tells of clicks: there the right-button menu is exported with
// the left-button menu as its first submenu, a click shows the main window,
// and the animation changes the icon at most twice a second, since every
// change is a message the host must answer.

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>

class QMenu;
class QWidget;

class TrayIcon : public QObject {
    Q_OBJECT
public:
    TrayIcon(QWidget* mainWindow, QObject* parent = nullptr);
    ~TrayIcon() override;

    // Whether the desktop has a notification area at all.
    static bool available();
    // Whether that area is a StatusNotifierItem host (a watcher on the
    // session bus), as Qt finds it when the icon is made.
    static bool statusNotifierHost();
    // The shortest time between two icon changes on such a host.
    static constexpr int StatusNotifierFrameMs = 500;

    void setHint(const QString& hint);
    QString hint() const { return m_hint; }
    void setEnabled(bool enabled);
    bool enabled() const { return m_enabled; }

    void setIcons(const QList<QIcon>& frames, const QIcon& still);
    // The animation is on, whether or not a notification area shows it.
    void setCycleIcons(bool cycle);
    bool cycleIcons() const { return m_cycling; }
    // Whether frames are being changed: only while the animation is on and
    // the desktop had a notification area when it was switched on.
    bool animating() const { return m_cycleTimer.isActive(); }
    void setCycleInterval(int milliseconds);
    int cycleInterval() const { return m_cycleTimer.interval(); }
    int currentFrame() const { return m_frame; } // -1 while still

    // Right button: rightMenu at once. Left button: leftMenu after the
    // double-click interval, unless a double click comes first. On a
    // StatusNotifierItem host rightMenu is exported with leftMenu first in
    // it, under leftTitle.
    void setMenus(QMenu* leftMenu, QMenu* rightMenu, const QString& leftTitle = QString());
    bool exportsMenu() const { return m_exportsMenu; }
    void show();

    // Shows, raises and activates the main window; a Wayland compositor
    // lets it come to the front for an activation token (the one a later
    // start had from its desktop, or Qt's own from the last input).
    void showMainWindow(const QString& activationToken = QString());
    void hideMainWindow();

    // What a mouse action on the icon does; public so tests can drive it.
    void activate(QSystemTrayIcon::ActivationReason reason);
    // What the mouse wheel on the icon does: angleDelta in eighths of a
    // degree, as Qt gives it (120 a notch, positive away from the user).
    void turnWheel(int angleDelta);

Q_SIGNALS:
    void doubleClicked();
    void menuShown(QMenu* menu);
    // The wheel turned whole notches over the icon: positive away from the
    // user (up), negative towards (down). Only an XEmbed tray passes the
    // wheel on; a StatusNotifierItem host does not reach Qt's icon with it.
    void wheelTurned(int notches);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void nextFrame();
    void showMenu(QMenu* menu);

    QPointer<QWidget> m_mainWindow;
    QSystemTrayIcon m_icon;
    QString m_hint;
    bool m_enabled = true;
    QList<QIcon> m_frames;
    QIcon m_still;
    int m_frame = -1;
    bool m_cycling = false;
    QTimer m_cycleTimer;
    QTimer m_leftClickTimer;
    QPointer<QMenu> m_leftMenu;
    QPointer<QMenu> m_rightMenu;
    bool m_exportsMenu = false; // a StatusNotifierItem host shows our menu
    int m_wheelDelta = 0; // of a notch turned in small steps (touchpads)
};
