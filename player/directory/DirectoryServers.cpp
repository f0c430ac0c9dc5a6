/*
 * Finds the servers to ask, either one named by an environment variable or those listed in a DNS
 * service record. find() starts a search and returns; found() or failed() follows from the event
 * loop, and m_finding makes further calls join the search already running. An unusable variable
 * ends in failed() and does not fall back to DNS.
 */
#include "player/directory/DirectoryServers.h"

#include <QCoreApplication>
#include <QDnsLookup>
#include <QHostAddress>
#include <QMetaObject>

#include <algorithm>
#include <random>

namespace {

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Only literal addresses are parsed, with no name look-up, so a host name that merely resolves
    // to this machine does not count.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

DirectoryServers::Override DirectoryServers::readOverride(const QString& value)
{
    const QUrl url(value.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == QLatin1String("https");
    const bool plainLoopback = scheme == QLatin1String("http") && isLoopbackHost(url.host());
    // Path and query belong to each request and are set by the client, so an address bringing its
    // own is refused. A lone slash is allowed and removed below.
    const bool bare = (url.path().isEmpty() || url.path() == QLatin1String("/")) && !url.hasQuery()
        && !url.hasFragment() && url.userInfo().isEmpty();
    if (!url.isValid() || url.host().isEmpty() || !(secure || plainLoopback) || !bare) {
        return {QUrl(), QCoreApplication::translate("DirectoryServers",
                                                    "环境变量 %1 的值 %2 不能用：电台目录服务器的地址必须是 https 地址，"
                                                    "只有本机地址可以用 http。")
                            .arg(QLatin1String(OverrideVariable), value)};
    }
    QUrl server = url;
    server.setPath(QString());
    return {server, QString()};
}

DirectoryServers::DirectoryServers(QObject* parent) : QObject(parent) {}

DirectoryServers::~DirectoryServers() = default;

void DirectoryServers::find()
{
    if (m_finding)
        return;
    m_finding = true;
    m_servers.clear();
    const QString variable = qEnvironmentVariable(OverrideVariable);
    if (!variable.isEmpty()) {
        const Override chosen = readOverride(variable);
        // Reported from the event loop, as a look-up would be.
        QMetaObject::invokeMethod(
            this,
            [this, chosen] {
                // Cleared before either signal, so that a slot which starts another search is not
                // turned away by the check at the top of find().
                m_finding = false;
                if (chosen.server.isValid()) {
                    m_servers = {chosen.server};
                    Q_EMIT found();
                } else {
                    Q_EMIT failed(chosen.problem);
                }
            },
            Qt::QueuedConnection);
        return;
    }
    delete m_lookup;
    m_lookup = new QDnsLookup(QDnsLookup::SRV, QLatin1String(ServiceName), this);
    connect(m_lookup, &QDnsLookup::finished, this, &DirectoryServers::onLookupFinished);
    m_lookup->lookup();
}

void DirectoryServers::onLookupFinished()
{
    m_finding = false;
    QList<QUrl> servers;
    if (m_lookup->error() == QDnsLookup::NoError) {
        for (const QDnsServiceRecord& record : m_lookup->serviceRecords()) {
            QUrl server;
            server.setScheme(QStringLiteral("https"));
            server.setHost(record.target());
            // 443 is the default for https and is left out, as is 0; a port such as 8443 is kept
            // in the address.
            if (record.port() != 443 && record.port() != 0)
                server.setPort(record.port());
            if (server.isValid() && !server.host().isEmpty())
                servers << server;
        }
    }
    // Deleted later because its own signal is being handled, and set to null so that the next
    // find() does not delete it a second time.
    m_lookup->deleteLater();
    m_lookup = nullptr;
    if (servers.isEmpty()) {
        Q_EMIT failed(QString()); // nothing to say beyond "cannot connect"
        return;
    }
    // Clients start with the first server in the list, so a random order spreads them over the
    // servers. It replaces the order that the DNS answer gave.
    std::shuffle(servers.begin(), servers.end(), std::mt19937(std::random_device{}()));
    m_servers = servers;
    Q_EMIT found();
}
