/*
 * Forks a child that serves the radio from its own event loop and sends its port back through a
 * pipe; the parent blocks until it arrives, then builds URLs from it.
 */
#include "bench/playback/StreamServerProcess.h"

#include "tests/player/playback/support/LoopbackRadio.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

StreamServerProcess::StreamServerProcess(int argc, char* argv[], const std::function<void(IcecastServer&)>& addStreams)
{
    int ports[2];
    if (::pipe(ports) != 0)
        return;
    m_child = ::fork();
    if (m_child == 0) {
        ::close(ports[0]);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlive the measurement
        QCoreApplication app(argc, argv);
        LoopbackRadio radio;
        if (addStreams)
            addStreams(radio.server());
        const quint16 port = radio.isReady() ? radio.server().port() : 0;
        [[maybe_unused]] const ssize_t written = ::write(ports[1], &port, sizeof port);
        ::close(ports[1]);
        if (port == 0)
            std::_Exit(1);
        // _Exit skips the exit handlers copied from the parent.
        std::_Exit(app.exec());
    }
    ::close(ports[1]);
    quint16 port = 0;
    // The parent's write end is closed by now, so a child that dies early gives end of file, not a
    // hang, and m_port stays 0.
    if (m_child > 0 && ::read(ports[0], &port, sizeof port) == sizeof port)
        m_port = port;
    ::close(ports[0]);
}

StreamServerProcess::~StreamServerProcess()
{
    // After a failed fork m_child is -1, and kill(-1) would signal every process it may.
    if (m_child > 0) {
        ::kill(m_child, SIGTERM);
        ::waitpid(m_child, nullptr, 0);
    }
}

QString StreamServerProcess::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}
