#pragma once
// The updater's side of the close request: finds every running window with
// a title and asks each to close, waiting until the request is handled while
// its own window keeps repainting and answering clicks.

#include <QString>
#include <QStringList>

class CloseRequestClient {
public:
    explicit CloseRequestClient(QString title);

    // Sockets of windows with the title that answer now; stale ones are removed.
    QStringList runningWindows() const;
    bool anyRunning() const { return !runningWindows().isEmpty(); }

    // Sends one close request to every running window and waits for each to
    // be handled (or to go away). Returns early once Abort() was called.
    void requestCloseAll();
    void abort() { m_aborted = true; }
    bool aborted() const { return m_aborted; }

private:
    void requestClose(const QString& socketPath);

    QString m_title;
    bool m_aborted = false;
};
