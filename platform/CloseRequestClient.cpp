#include "CloseRequestClient.h"

#include "CloseRequestChannel.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>

CloseRequestClient::CloseRequestClient(QString title)
    : m_title(std::move(title))
{
}

QStringList CloseRequestClient::runningWindows() const
{
    QStringList running;
    const QDir folder(CloseRequestChannel::socketFolder());
    const QString stem = CloseRequestChannel::socketStem(m_title);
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

void CloseRequestClient::requestCloseAll()
{
    for (const QString& path : runningWindows()) {
        if (m_aborted)
            return;
        requestClose(path);
    }
}

void CloseRequestClient::requestClose(const QString& socketPath)
{
    QLocalSocket socket;
    QEventLoop loop;
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    // Looks at the abort flag now and then: the user may abort while we wait.
    QTimer abortCheck;
    QObject::connect(&abortCheck, &QTimer::timeout, &loop, [this, &loop] {
        if (m_aborted)
            loop.quit();
    });
    abortCheck.start(50);

    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(1000))
        return;
    socket.write(CloseRequestChannel::Request);
    socket.flush();
    while (!m_aborted && socket.state() == QLocalSocket::ConnectedState && !socket.canReadLine())
        loop.exec();
}
