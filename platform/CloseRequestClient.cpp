#include "CloseRequestClient.h"

#include "CloseRequestChannel.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>

CloseRequestClient::CloseRequestClient(QString title)
    : FTitle(std::move(title))
{
}

QStringList CloseRequestClient::RunningWindows() const
{
    QStringList running;
    const QDir folder(CloseRequestChannel::SocketFolder());
    const QString stem = CloseRequestChannel::SocketStem(FTitle);
    for (const QString& name : folder.entryList({stem + QLatin1Char('*')}, QDir::System | QDir::Files)) {
        const QString path = folder.filePath(name);
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(1000)) {
            running << path;
            probe.disconnectFromServer();
        } else if (probe.error() == QLocalSocket::ConnectionRefusedError) {
            QFile::remove(path); // left behind by a player that did not end cleanly
        }
    }
    return running;
}

void CloseRequestClient::RequestCloseAll()
{
    for (const QString& path : RunningWindows()) {
        if (FAborted)
            return;
        RequestClose(path);
    }
}

void CloseRequestClient::RequestClose(const QString& socketPath)
{
    QLocalSocket socket;
    QEventLoop loop;
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    // Looks at the abort flag now and then: the user may abort while we wait.
    QTimer abortCheck;
    QObject::connect(&abortCheck, &QTimer::timeout, &loop, [this, &loop] {
        if (FAborted)
            loop.quit();
    });
    abortCheck.start(50);

    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(1000))
        return;
    socket.write(CloseRequestChannel::Request);
    socket.flush();
    while (!FAborted && socket.state() == QLocalSocket::ConnectedState && !socket.canReadLine())
        loop.exec();
}
