#include "StreamServerProcess.h"

#include "LoopbackRadio.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

StreamServerProcess::StreamServerProcess(int argc, char* argv[])
{
    int ports[2];
    if (::pipe(ports) != 0)
        return;
    FChild = ::fork();
    if (FChild == 0) {
        ::close(ports[0]);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlive the measurement
        QCoreApplication app(argc, argv);
        LoopbackRadio radio;
        const quint16 port = radio.IsReady() ? radio.Server().Port() : 0;
        [[maybe_unused]] const ssize_t written = ::write(ports[1], &port, sizeof port);
        ::close(ports[1]);
        if (port == 0)
            std::_Exit(1);
        std::_Exit(app.exec());
    }
    ::close(ports[1]);
    quint16 port = 0;
    if (FChild > 0 && ::read(ports[0], &port, sizeof port) == sizeof port)
        FPort = port;
    ::close(ports[0]);
}

StreamServerProcess::~StreamServerProcess()
{
    if (FChild > 0) {
        ::kill(FChild, SIGTERM);
        ::waitpid(FChild, nullptr, 0);
    }
}

QString StreamServerProcess::Url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(FPort).arg(path);
}
