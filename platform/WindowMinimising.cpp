#include "platform/WindowMinimising.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

WindowMinimising::WindowMinimising(QWidget& window) : QObject(&window), m_window(window)
{
    window.installEventFilter(this);
    watchHandle();
}

bool WindowMinimising::eventFilter(QObject* watched, QEvent* event)
{
    // The handle comes with the window's first showing, or its first state.
    if (watched == &m_window
        && (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange
            || event->type() == QEvent::WindowStateChange))
        watchHandle();
    return QObject::eventFilter(watched, event);
}

void WindowMinimising::watchHandle()
{
    QWindow* handle = m_window.windowHandle();
    if (!handle || handle == m_handle)
        return;
    m_handle = handle;
    m_lastState = handle->windowState();
    connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        // Qt may say it twice on one road: the request, then the window
        // system's answer.
        const bool becameMinimised = state == Qt::WindowMinimized && m_lastState != Qt::WindowMinimized;
        m_lastState = state;
        if (becameMinimised)
            Q_EMIT minimised();
    });
}
