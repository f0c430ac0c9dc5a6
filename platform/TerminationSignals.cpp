/*
 * Carries a signal from its handler to Qt code: the handler writes the signal number as one byte
 * into a socket pair, the notifier wakes the event loop, and readPendingSignal emits
 * terminationRequested. The descriptors and the received flag are process-wide because a handler
 * gets no object pointer. The pair must exist before the handlers are installed.
 */
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace {

// A signal handler may only touch async-signal-safe state; these two are the
// process-wide link from the handler to the event loop.
int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_received = 0;

constexpr int HandledSignals[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void onTerminationSignal(int signalNumber)
{
    // A second signal skips the closing sequence: SIGTERM, 15, exits with 128 + 15 = 143. Unlike
    // exit, _exit may be called in a handler.
    if (g_received)
        ::_exit(TerminationSignals::exitStatusFor(signalNumber));
    g_received = 1;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    const ssize_t ignored = ::write(g_pipe[1], &number, 1);
    static_cast<void>(ignored);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    if (g_pipe[0] >= 0)
        throw std::logic_error("TerminationSignals: one instance per process");
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        throw std::runtime_error("TerminationSignals: socketpair failed");
    g_received = 0;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPendingSignal);

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : HandledSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    // With the defaults back first, no new signal reaches the handler once its descriptors are
    // closed.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : HandledSignals)
        ::sigaction(signalNumber, &action, nullptr);
    // The notifier must go before the descriptor it watches is closed.
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::readPendingSignal()
{
    unsigned char number = 0;
    if (::read(g_pipe[0], &number, 1) != 1)
        return;
    Q_EMIT terminationRequested(number);
}
