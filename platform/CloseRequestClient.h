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
    QStringList RunningWindows() const;
    bool AnyRunning() const { return !RunningWindows().isEmpty(); }

    // Sends one close request to every running window and waits for each to
    // be handled (or to go away). Returns early once Abort() was called.
    void RequestCloseAll();
    void Abort() { FAborted = true; }
    bool Aborted() const { return FAborted; }

private:
    void RequestClose(const QString& socketPath);

    QString FTitle;
    bool FAborted = false;
};
