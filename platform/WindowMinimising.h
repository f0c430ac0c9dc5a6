#pragma once
// Tells when a window is minimised, however the window system does it: by
// the state of the window's handle, which Qt changes on every road. X11
// keeps the minimised state, and the widget sees it too. A Wayland
// compositor tells a client nothing of it (xdg-shell has no such state):
// Qt asks for it when its own title bar's button is pressed and takes the
// state back at once, so that the widget never sees it.

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

class WindowMinimising : public QObject {
    Q_OBJECT
public:
    explicit WindowMinimising(QWidget& window);

Q_SIGNALS:
    void minimised();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchHandle();

    QWidget& m_window;
    QPointer<QWindow> m_handle;
    Qt::WindowState m_lastState = Qt::WindowNoState;
};
