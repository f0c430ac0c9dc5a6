#include "platform/CloseRequestClient.h"

#include "platform/CloseRequestChannel.h"
#include "platform/LogCategories.h"
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>

CloseRequestClient::CloseRequestClient(QString title, QObject* parent)
    : QObject(parent), m_title(std::move(title))
{
}

CloseRequestClient::~CloseRequestClient() = default;

QStringList CloseRequestClient::runningWindows() const
{
    QStringList running;
    QString socketFolder;
    try {
        socketFolder = CloseRequestChannel::socketFolder();
    } catch (const PrivateFolderError& error) {
        // No window of ours can listen in a folder that is not the user's.
        qCWarning(updateLog, "%s", error.what());
        return running;
    }
    const QDir folder(socketFolder);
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
    m_busy = true;
    m_pending = m_aborted ? QStringList() : runningWindows();
    // Never inside the call: the caller goes on before it hears of the end.
    QMetaObject::invokeMethod(this, &CloseRequestClient::requestNext, Qt::QueuedConnection);
}

void CloseRequestClient::abort()
{
    m_aborted = true;
    // Without a socket, a run in progress still has requestNext() queued, and that call sees
    // m_aborted and ends it.
    if (m_socket) {
        // Disconnected first, because abort() can emit signals that would re-enter
        // onAnswerOrEnd().
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket.reset();
        endAll();
    }
}

void CloseRequestClient::requestNext()
{
    // A local connection is made or refused at once: waiting for it runs no events.
    while (!m_aborted && !m_pending.isEmpty()) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(m_pending.takeFirst());
        // A window that went away since the listing counts as handled.
        if (!socket->waitForConnected(1000))
            continue;
        connect(socket.get(), &QLocalSocket::readyRead, this, &CloseRequestClient::onAnswerOrEnd);
        connect(socket.get(), &QLocalSocket::disconnected, this, &CloseRequestClient::onAnswerOrEnd);
        connect(socket.get(), &QLocalSocket::errorOccurred, this, &CloseRequestClient::onAnswerOrEnd);
        socket->write(CloseRequestChannel::Request);
        socket->flush();
        m_socket = std::move(socket);
        return;
    }
    endAll();
}

void CloseRequestClient::onAnswerOrEnd()
{
    // While connected, wait for a whole line; its text is not compared, and a lost connection also
    // ends the wait.
    if (!m_socket || (m_socket->state() == QLocalSocket::ConnectedState && !m_socket->canReadLine()))
        return;
    // Deleted from the event loop: this runs inside one of the socket's signals.
    m_socket->disconnect(this);
    m_socket.release()->deleteLater();
    QMetaObject::invokeMethod(this, &CloseRequestClient::requestNext, Qt::QueuedConnection);
}

void CloseRequestClient::endAll()
{
    if (!m_busy)
        return;
    m_busy = false;
    QMetaObject::invokeMethod(this, &CloseRequestClient::allHandled, Qt::QueuedConnection);
}
