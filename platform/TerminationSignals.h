#pragma once
// A logout, a shutdown or a `kill` reaches a program as SIGTERM, SIGHUP or
// SIGINT, which would end it without its closing sequence. This turns the
// first of them into a Qt signal on the main thread, so the program saves and
// ends as it does when closed; a second one ends the process at once, so a
// logout never hangs on us.

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; one instance per process (signal dispositions
    // are process-wide). The destructor restores the default dispositions.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The exit status a program should end with after a signal's closing
    // sequence, as a shell reports a process that the signal ended.
    static int exitStatusFor(int signalNumber) { return 128 + signalNumber; }

Q_SIGNALS:
    // Emitted once, for the first signal, from the event loop.
    void terminationRequested(int signalNumber);

private:
    void readPendingSignal();

    QSocketNotifier* m_notifier = nullptr;
};
