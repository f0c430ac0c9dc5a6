#pragma once
// Where the directory's servers are: the servers that a DNS SRV look-up of
// _api._tcp.radio-browser.info names, in a random order so that clients
// spread over them, each spoken to over https; or the one server that
// ONDALO_DIRECTORY_URL names (a mirror of one's own, a test), where plain
// http is allowed for a loopback address only.

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QDnsLookup;

class DirectoryServers : public QObject {
    Q_OBJECT
public:
    static constexpr char OverrideVariable[] = "ONDALO_DIRECTORY_URL";
    static constexpr char ServiceName[] = "_api._tcp.radio-browser.info";

    struct Override {
        QUrl server;    // valid when usable
        QString problem; // why not, a sentence for the user
    };
    // The server a value of ONDALO_DIRECTORY_URL names: https anywhere, or
    // http to a loopback address; no path beyond "/", no user or query.
    static Override readOverride(const QString& value);

    explicit DirectoryServers(QObject* parent = nullptr);
    ~DirectoryServers() override;

    // Finds the servers once: the override when the environment has one,
    // else the SRV look-up. found() or failed() follows, from the event loop.
    void find();
    bool isFinding() const { return m_finding; }
    // Servers given instead of found: a list of mirrors kept elsewhere, tests.
    void use(const QList<QUrl>& servers) { m_servers = servers; }
    // The servers found, in the order to try them; empty before found().
    const QList<QUrl>& servers() const { return m_servers; }

Q_SIGNALS:
    void found();
    void failed(const QString& problem);

private:
    void onLookupFinished();

    QDnsLookup* m_lookup = nullptr;
    QList<QUrl> m_servers;
    bool m_finding = false;
};
