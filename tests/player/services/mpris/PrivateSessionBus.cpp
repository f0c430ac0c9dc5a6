/*
 * Runs a dbus-daemon as a child process and hands out connections to it. The constructor writes a
 * configuration into the temporary folder, starts the daemon with it and reads the bus address
 * from its output. Connections are remembered by name, so that the destructor can close them
 * before it ends the daemon.
 */
#include "tests/player/services/mpris/PrivateSessionBus.h"

namespace {

// A session bus open to this user alone, with no service activation.
std::string configText(const std::filesystem::path& socketFolder)
{
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:dir="
        + socketFolder.string()
        + "</listen>\n"
          "  <auth>EXTERNAL</auth>\n"
          "  <policy context=\"default\">\n"
          "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
          "    <allow eavesdrop=\"true\"/>\n"
          "    <allow own=\"*\"/>\n"
          "  </policy>\n"
          "</busconfig>\n";
}

} // namespace

PrivateSessionBus::PrivateSessionBus()
{
    writeBytes(m_folder / "session.conf", configText(m_folder.path()));
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + QString::fromStdString((m_folder / "session.conf").string()),
                    QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!m_daemon.waitForStarted())
        return;
    // Waits for a whole line, since the address may arrive in pieces. The loop also ends after 10
    // seconds without output or when the daemon exits, and with nothing printed the address stays
    // empty.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
}

PrivateSessionBus::~PrivateSessionBus()
{
    for (const QString& name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    // A daemon that ignores the request to end for 10 seconds is killed, so none outlives the
    // test.
    if (!m_daemon.waitForFinished(10000)) {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
}

QDBusConnection PrivateSessionBus::connect(const QString& name)
{
    // Unique per bus: a name still in use would hand back the old connection.
    const QString unique = name + QLatin1Char('@') + m_address;
    m_connections << unique;
    return QDBusConnection::connectToBus(m_address, unique);
}
