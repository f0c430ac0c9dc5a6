#pragma once
// One connection on a local (Unix domain) socket, read and written from the
// event loop without blocking. Written on the C library's sockets rather
// than Qt Network's, so that a program with nothing else to send over a
// network does not load that library and what it brings at every start.

#include <QByteArray>
#include <QObject>

#include <chrono>

class QSocketNotifier;
class QTimer;

class LocalConnection : public QObject {
    Q_OBJECT
public:
    // Takes the connected socket handle (non-blocking) and owns it.
    explicit LocalConnection(int handle, QObject* parent = nullptr);
    ~LocalConnection() override;
    LocalConnection(const LocalConnection&) = delete;
    LocalConnection& operator=(const LocalConnection&) = delete;

    bool isConnected() const { return m_handle >= 0; }
    int handle() const { return m_handle; }

    // What has arrived and has not been taken yet: seen, or taken.
    const QByteArray& received() const { return m_received; }
    QByteArray readAll();
    bool canReadLine() const { return m_received.contains('\n'); }
    // Up to and including the first line break; everything when there is none.
    QByteArray readLine();

    // Queues data and sends what the socket takes now; the rest goes as the
    // peer reads it.
    void write(const QByteArray& data);
    // Sends what the socket takes now, without waiting.
    void flush();
    qint64 bytesToWrite() const { return m_unsent.size(); }

    // Ends the connection once everything written is sent.
    void disconnectFromServer();
    // Ends it at once; whatever is unsent is dropped.
    void abort();

    // Ends it (abort) once the peer has sent nothing for limit, so that a
    // silent peer does not hold it; each arrival starts the limit again.
    void endWhenSilentFor(std::chrono::milliseconds limit);
    // Keeps it however long the peer is silent: it waits for us now.
    void keepWhileSilent();

Q_SIGNALS:
    void readyRead();
    // Once, when the connection ends from either side.
    void disconnected();

private:
    void onReadable();
    void onWritable();
    void end();

    int m_handle;
    QSocketNotifier* m_readNotifier;
    QSocketNotifier* m_writeNotifier;
    QTimer* m_silenceTimer = nullptr;
    QByteArray m_received;
    QByteArray m_unsent;
    bool m_closeWhenSent = false;
};
