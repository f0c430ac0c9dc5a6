#include "updater/PlayerLink.h"

#include "platform/CloseRequestClient.h"

#include <QFile>
#include <QProcess>

const char* const PlayerTitle = "云雀星网络收音机";
const char* const PlayerExecutable = "Ondalo";

PlayerLink::PlayerLink(std::filesystem::path appDir)
    : m_appDir(std::move(appDir))
{
}

PlayerLink::~PlayerLink() = default;

bool PlayerLink::running() const
{
    return CloseRequestClient(QString::fromUtf8(PlayerTitle)).anyRunning();
}

void PlayerLink::close(QObject* context, std::function<bool()> aborted, std::function<void(bool closed)> done)
{
    m_client = std::make_unique<CloseRequestClient>(QString::fromUtf8(PlayerTitle));
    QObject::connect(m_client.get(), &CloseRequestClient::allHandled, m_client.get(), [this] {
        if (m_client->aborted())
            endClose(false);
        else
            askRunningPlayers();
    });
    m_context = context;
    m_aborted = std::move(aborted);
    m_done = std::move(done);
    m_asked.clear();
    askRunningPlayers();
}

void PlayerLink::abortClose()
{
    if (m_client)
        m_client->abort();
}

void PlayerLink::askRunningPlayers()
{
    if (m_aborted()) {
        endClose(false);
        return;
    }
    const QStringList running = m_client->runningWindows();
    if (running.isEmpty()) {
        endClose(true);
        return;
    }
    // A player has handled the request by the time the client is done: one
    // that still answers stays, and asking again would only bring its
    // question back.
    for (const QString& socket : running) {
        if (m_asked.contains(socket)) {
            endClose(false);
            return;
        }
    }
    m_asked += running;
    m_client->requestCloseAll();
}

void PlayerLink::endClose(bool closed)
{
    // From the event loop, as the caller expects, even when nothing was asked.
    if (m_context)
        QMetaObject::invokeMethod(m_context.data(), [done = std::move(m_done), closed] { done(closed); }, Qt::QueuedConnection);
    m_context = nullptr;
    m_done = nullptr;
    // Deleted from the event loop: this may run inside its signal.
    m_client.release()->deleteLater();
}

bool PlayerLink::start() const
{
    const std::filesystem::path program = m_appDir / PlayerExecutable;
    std::error_code error;
    if (!std::filesystem::is_regular_file(program, error) || running())
        return false;
    return QProcess::startDetached(QFile::decodeName(program.c_str()), {});
}
