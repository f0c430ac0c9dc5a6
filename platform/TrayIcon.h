#pragma once
// The notification-area icon: a hint, an enabled flag (a disabled icon ignores
// the mouse), a still icon or a cycling animation, a menu per mouse button,
// and showing or hiding the main window.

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
    static bool Available();

    void SetHint(const QString& hint);
    QString Hint() const { return FHint; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return FEnabled; }

    void SetIcons(const QList<QIcon>& frames, const QIcon& still);
    void SetCycleIcons(bool cycle);
    bool CycleIcons() const { return FCycleTimer.isActive(); }
    void SetCycleInterval(int milliseconds);
    int CycleInterval() const { return FCycleTimer.interval(); }
    int CurrentFrame() const { return FFrame; } // -1 while still

    // Right button: rightMenu at once. Left button: leftMenu after the
    // double-click interval, unless a double click comes first.
    void SetMenus(QMenu* leftMenu, QMenu* rightMenu);
    void Show();

    void ShowMainWindow();
    void HideMainWindow();

    // What a mouse action on the icon does; public so tests can drive it.
    void Activate(QSystemTrayIcon::ActivationReason reason);

Q_SIGNALS:
    void DoubleClicked();
    void MenuShown(QMenu* menu);

private:
    void NextFrame();
    void ShowMenu(QMenu* menu);

    QPointer<QWidget> FMainWindow;
    QSystemTrayIcon FIcon;
    QString FHint;
    bool FEnabled = true;
    QList<QIcon> FFrames;
    QIcon FStill;
    int FFrame = -1;
    QTimer FCycleTimer;
    QTimer FLeftClickTimer;
    QPointer<QMenu> FLeftMenu;
    QPointer<QMenu> FRightMenu;
};
