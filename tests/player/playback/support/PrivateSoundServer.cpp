/*
 * Runs a PulseAudio server as a child process and asks it, through pactl, which connections and
 * playback streams belong to the test process. The server's socket, home and configuration lie in
 * one temporary folder, and the socket path yields the address that clients and pactl use. start()
 * returns true only once a connection to the socket has succeeded, and stop() may be followed by
 * another start() on the same address.
 */
#include "tests/player/playback/support/PrivateSoundServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace {
constexpr int Patience = 20000; // ms; generous for a loaded machine

QProcessEnvironment serverEnvironment(const QString& folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Its state, cookie and runtime files stay in the test's folder.
    environment.insert(QStringLiteral("HOME"), folder);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    // The test process may have this variable set to the address of this very server, for its
    // clients; the server itself must not inherit it.
    environment.remove(QStringLiteral("PULSE_SERVER"));
    return environment;
}
} // namespace

PrivateSoundServer::PrivateSoundServer() = default;

// Runs before the members are destroyed, so the server has been stopped by the time the temporary
// folder with its socket is removed.
PrivateSoundServer::~PrivateSoundServer()
{
    stop();
}

bool PrivateSoundServer::isInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty();
}

QString PrivateSoundServer::socketPath() const
{
    return m_folder.filePath(QStringLiteral("native"));
}

QString PrivateSoundServer::serverAddress() const
{
    return QStringLiteral("unix:") + socketPath();
}

bool PrivateSoundServer::start()
{
    m_server.setProcessEnvironment(serverEnvironment(m_folder.path()));
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Staying in the foreground keeps the server a direct child, so m_server can see it end and
    // stop it. Without the idle limit it stays up while no client is connected, and anonymous
    // access spares clients the cookie.
    m_server.start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--use-pid-file=no"),
                    QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--log-level=error"),
                    QStringLiteral("-L"), QStringLiteral("module-null-sink"),
                    QStringLiteral("-L"),
                    QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socketPath()});
    if (!m_server.waitForStarted(Patience))
        return false;
    const QDeadlineTimer deadline(Patience);
    while (!deadline.hasExpired()) {
        if (m_server.waitForFinished(0))
            return false; // it ended: the error is on the test's standard error
        // A started process does not listen yet, so a new socket is tried each round until one
        // connects. If the time runs out the process is left running, for stop() or the destructor
        // to end.
        QLocalSocket probe;
        probe.connectToServer(socketPath());
        if (probe.waitForConnected(100))
            return true;
        QThread::msleep(20);
    }
    return false;
}

void PrivateSoundServer::stop()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    // Asks politely first; kill() follows only if the server is still there after the full wait.
    m_server.terminate();
    if (!m_server.waitForFinished(Patience)) {
        m_server.kill();
        m_server.waitForFinished(Patience);
    }
}

QList<int> PrivateSoundServer::clientsOfThisProcess() const
{
    return listedOfThisProcess(QStringLiteral("clients"), QStringLiteral("Client"));
}

QList<int> PrivateSoundServer::streamsOfThisProcess() const
{
    return listedOfThisProcess(QStringLiteral("sink-inputs"), QStringLiteral("Sink Input"));
}

QList<int> PrivateSoundServer::listedOfThisProcess(const QString& kind, const QString& heading) const
{
    // The address is set for pactl alone, so the query reaches this server whatever the test's own
    // environment says. If pactl gives no output, the list is empty.
    QProcess pactl;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), serverAddress());
    pactl.setProcessEnvironment(environment);
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), kind});
    pactl.waitForFinished(Patience);
    // Blocks of "<heading> #N" and their properties, among them the process id.
    QList<int> listed;
    // Holds the number of the block being read, -1 before the first. For example "Client #7" sets
    // it to 7, and a later property line with our process id appends 7. pactl's own connection
    // carries another process id and is left out.
    int index = -1;
    const QString ourId = QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    const QRegularExpression header(QStringLiteral("^%1 #(\\d+)").arg(heading));
    for (const QString& line : QString::fromUtf8(pactl.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = header.match(line);
        if (match.hasMatch())
            index = match.captured(1).toInt();
        else if (line.trimmed() == ourId && index >= 0)
            listed.append(index);
    }
    return listed;
}
