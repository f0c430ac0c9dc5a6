#pragma once
// A loopback HTTP forward proxy for tests: takes GET requests in absolute
// form ("GET http://host:port/path"), forwards them to loopback servers and
// relays their answers, and counts what passed, by path. Made-up host names
// can be mapped to a loopback port, so that an address with such a name
// can only be reached through the proxy.

#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>

class LoopbackHttpProxy : public QObject {
    Q_OBJECT
public:
    // Listens on 127.0.0.1 on a port the system chooses.
    explicit LoopbackHttpProxy(QObject* parent = nullptr);

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:port", as http_proxy names a proxy.
    QString url() const;

    // Requests for host (any port) go to 127.0.0.1:port.
    void mapHost(const QString& host, quint16 port) { m_hosts.insert(host.toLower(), port); }

    // Requests that passed, by path (without the query), and in all.
    int requests(const QString& path) const { return m_requests.value(path); }
    int totalRequests() const { return m_total; }

private:
    void onNewConnection();

    QTcpServer m_server;
    QHash<QString, quint16> m_hosts;
    QHash<QString, int> m_requests;
    int m_total = 0;
    friend class LoopbackProxyConnection;
};
