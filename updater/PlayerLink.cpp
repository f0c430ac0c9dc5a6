#include "PlayerLink.h"

#include "CloseRequestClient.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTimer>

const char* const PlayerTitle = "云雀星网络收音机";
const char* const PlayerExecutable = "Ondalo";

PlayerLink::PlayerLink(std::filesystem::path appDir)
    : m_appDir(std::move(appDir))
{
}

bool PlayerLink::running() const
{
    return CloseRequestClient(QString::fromUtf8(PlayerTitle)).anyRunning();
}

bool PlayerLink::close(const std::function<bool()>& aborted) const
{
    CloseRequestClient client(QString::fromUtf8(PlayerTitle));
    // The client waits in an event loop; an abort clicked meanwhile must end
    // that wait too.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (aborted())
            client.abort();
    });
    watch.start(20);
    QStringList asked;
    for (;;) {
        QCoreApplication::processEvents();
        if (aborted())
            return false;
        const QStringList running = client.runningWindows();
        if (running.isEmpty())
            return true;
        // A player has handled the request by the time the client returns:
        // one that still answers stays, and asking again would only bring
        // its question back.
        for (const QString& socket : running)
            if (asked.contains(socket))
                return false;
        client.requestCloseAll();
        asked += running;
    }
}

bool PlayerLink::start() const
{
    const std::filesystem::path program = m_appDir / PlayerExecutable;
    std::error_code error;
    if (!std::filesystem::is_regular_file(program, error) || running())
        return false;
    return QProcess::startDetached(QFile::decodeName(program.c_str()), {});
}
