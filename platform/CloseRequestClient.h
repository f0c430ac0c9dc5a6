#pragma once
// The updater's side of the close request: finds every running window with
// a title and asks each to close. The answers come back from the event
// loop, so the updater's own window keeps repainting and answering clicks
// while it waits.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalSocket;

class CloseRequestClient : public QObject {
    Q_OBJECT
public:
    explicit CloseRequestClient(QString title, QObject* parent = nullptr);
    ~CloseRequestClient() override;

    // Sockets of windows with the title that answer now; stale ones are removed.
    QStringList runningWindows() const;
    bool anyRunning() const { return !runningWindows().isEmpty(); }

    // Sends one close request to every running window, each once the window
    // before it has handled its own (or went away), and returns at once;
    // allHandled() follows from the event loop when the last is handled.
    // After abort() nothing more is sent and allHandled() follows at once.
    void requestCloseAll();
    void abort();
    bool aborted() const { return m_aborted; }

Q_SIGNALS:
    void allHandled();

private:
    void requestNext();
    void onAnswerOrEnd();
    void endAll();

    QString m_title;
    QStringList m_pending;
    std::unique_ptr<QLocalSocket> m_socket; // the window being asked
    bool m_busy = false;
    bool m_aborted = false;
};
