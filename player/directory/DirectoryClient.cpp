/*
 * Keeps each search, list or click as a Request in m_requests until its outcome is known. start()
 * queues it and either sends it or leaves it waiting while the servers are looked for; send() puts
 * it to one server, and onFinished() sorts the reply into an answer or a reason to go on.
 * tryNextServer() then sends the same Request to the next server, or ends it when none is left.
 * The steps hang on Qt signals, so a Request must stay at its address while its reply is
 * connected.
 */
#include "player/directory/DirectoryClient.h"

#include "platform/LogCategories.h"
#include "platform/media/NetworkProxyFactory.h"
#include "player/directory/DirectoryServers.h"
#include "player/services/BuildSettings.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

QString unreachableText()
{
    return QCoreApplication::translate("DirectoryClient", "无法连接到电台目录服务器。");
}

} // namespace

// Owned by m_requests through a unique_ptr, so its address holds when the vector grows, which the
// lambdas in send() count on. reply is null while the request waits for servers. query has meaning
// for a search only, list for a category list only; body and tooLarge start afresh with each
// server.
struct DirectoryClient::Request {
    using Kind = RequestKind;
    Kind kind = Kind::Search;
    QString path;
    DirectoryQuery query;
    DirectoryList list = DirectoryList::Countries;
    int server = 0; // the index of the server asked now
    bool anyAnswer = false; // some server answered, if wrongly
    QPointer<QNetworkReply> reply;
    QByteArray body;
    bool tooLarge = false;
};

DirectoryClient::DirectoryClient(QObject* parent) : QObject(parent), m_servers(new DirectoryServers(this))
{
    connect(m_servers, &DirectoryServers::found, this, &DirectoryClient::onServersFound);
    connect(m_servers, &DirectoryServers::failed, this, &DirectoryClient::onServersFailed);
}

DirectoryClient::~DirectoryClient()
{
    // abort() emits finished at once; without the disconnect, onFinished() would run here and
    // change m_requests in mid-loop.
    for (const auto& request : m_requests) {
        if (request->reply) {
            request->reply->disconnect(this);
            request->reply->abort();
        }
    }
}

QByteArray DirectoryClient::userAgent()
{
    return QByteArray("Ondalo/") + BuildSettings::Version;
}

void DirectoryClient::setProxy(const MediaProxy& proxy, ProxyLookup lookup)
{
    m_proxy = proxy;
    m_proxyLookup = std::move(lookup);
    if (m_network)
        m_network->setProxyFactory(new NetworkProxyFactory(m_proxy, m_proxyLookup)); // the manager owns it
}

void DirectoryClient::setTimeouts(std::chrono::milliseconds silence, std::chrono::milliseconds deadline)
{
    // Read by send(), so a reply under way keeps its times, while a retry at the next server takes
    // the new ones.
    m_silence = silence;
    m_deadline = deadline;
}

void DirectoryClient::useServers(const QList<QUrl>& servers)
{
    m_servers->use(servers);
}

void DirectoryClient::search(const DirectoryQuery& query)
{
    abandonSearches();
    auto request = std::make_unique<Request>();
    request->kind = Request::Kind::Search;
    request->query = query;
    request->path = query.path();
    start(std::move(request));
}

void DirectoryClient::fetchList(DirectoryList list)
{
    auto request = std::make_unique<Request>();
    request->kind = Request::Kind::List;
    request->list = list;
    request->path = directoryListPath(list);
    start(std::move(request));
}

void DirectoryClient::countClick(const QString& stationUuid)
{
    // An empty id names no station, so there is no click to count.
    if (stationUuid.isEmpty())
        return;
    auto request = std::make_unique<Request>();
    request->kind = Request::Kind::Click;
    request->path = directoryClickPath(stationUuid);
    start(std::move(request));
}

void DirectoryClient::abandonSearches()
{
    for (auto it = m_requests.begin(); it != m_requests.end();) {
        Request& request = **it;
        if (request.kind != Request::Kind::Search) {
            ++it;
            continue;
        }
        if (request.reply) {
            // Disconnected first, or the finished signal from abort() would have onFinished()
            // erase from the vector being walked. With onFinished() cut off, the reply has to be
            // released here.
            request.reply->disconnect(this);
            request.reply->abort();
            request.reply->deleteLater();
        }
        it = m_requests.erase(it);
    }
}

void DirectoryClient::start(std::unique_ptr<Request> request)
{
    // The problem is reported from the event loop, not from within search() or fetchList(), so the
    // caller hears of it after the call has returned. A click fails silently, as report() has no
    // signal for it.
    if (!m_proxy.isValid()) {
        // No request may go out; "cannot connect" would hide that the setting is why.
        QTimer::singleShot(0, this, [this, kind = request->kind, list = request->list, problem = m_proxy.problem()] {
            report(kind, list, problem);
        });
        return;
    }
    // Taken before the move: request is empty afterwards, while the object it pointed to stays
    // where it is.
    Request& started = *request;
    m_requests.push_back(std::move(request));
    if (!m_servers->servers().isEmpty())
        send(started);
    else
        m_servers->find(); // the request waits for the servers
}

void DirectoryClient::onServersFound()
{
    // A request that already has a reply was sent earlier and must not go out twice.
    for (const auto& request : m_requests)
        if (!request->reply)
            send(*request);
}

void DirectoryClient::onServersFailed(const QString& problem)
{
    // Every waiting request fails the same way; the servers are looked for again next time.
    std::vector<std::unique_ptr<Request>> waiting;
    // Swapped out first: a slot of the failure signals may start a new request, which then lands
    // in the emptied m_requests and not in the list being walked.
    waiting.swap(m_requests);
    const QString shown = problem.isEmpty() ? unreachableText() : problem;
    for (const auto& request : waiting)
        report(request->kind, request->list, shown);
}

void DirectoryClient::report(RequestKind kind, DirectoryList list, const QString& problem)
{
    if (kind == Request::Kind::Search)
        Q_EMIT searchFailed(problem);
    else if (kind == Request::Kind::List)
        Q_EMIT listFailed(list, problem);
}

void DirectoryClient::send(Request& request)
{
    if (!m_network) {
        m_network = std::make_unique<QNetworkAccessManager>();
        if (m_proxyLookup)
            m_network->setProxyFactory(new NetworkProxyFactory(m_proxy, m_proxyLookup)); // the manager owns it
    }
    QUrl url = m_servers->servers().at(request.server);
    // Split at the first "?": "/json/tags?limit=500" gives the path "/json/tags" and the query
    // "limit=500".
    url.setPath(request.path.section(QLatin1Char('?'), 0, 0));
    if (request.path.contains(QLatin1Char('?')))
        url.setQuery(request.path.section(QLatin1Char('?'), 1), QUrl::StrictMode);
    QNetworkRequest networkRequest(url);
    networkRequest.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Ends a reply that has gone silent; the deadline timer below ends one that merely trickles.
    // With the defaults, data every 10 s escapes the 15 s limit but is stopped at 30 s.
    networkRequest.setTransferTimeout(static_cast<int>(m_silence.count()));
    // A retry must not join its answer to what the previous server sent.
    request.body.clear();
    request.tooLarge = false;
    QNetworkReply* reply = m_network->get(networkRequest);
    // Qt reads no further ahead than this, even while the window is busy:
    // the answer's cap then bounds what the memory holds of it.
    reply->setReadBufferSize(ReadBufferBytes);
    request.reply = reply;
    Request* pending = &request;
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    // The timer goes with the reply, so it never outlives it; the mark is
    // on the reply for the same reason.
    connect(deadline, &QTimer::timeout, reply, [reply] {
        reply->setProperty("ondaloTimedOut", true);
        reply->abort();
    });
    deadline->start(m_deadline);
    connect(reply, &QNetworkReply::metaDataChanged, this, [pending, reply] {
        // A declared length over the cap ends the reply early; without that header the value is 0
        // and the readyRead handler does the counting. tooLarge is set before abort(), since
        // abort() runs onFinished() at once and the request may be gone when it returns.
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > MaxAnswerBytes) {
            pending->tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [pending, reply] {
        pending->body += reply->readAll();
        // Exactly 33554432 bytes still pass; one more ends the reply.
        if (pending->body.size() > MaxAnswerBytes) {
            pending->tooLarge = true;
            pending->body.clear();
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, pending] { onFinished(*pending); });
}

void DirectoryClient::onFinished(Request& request)
{
    QNetworkReply* reply = request.reply.data();
    request.reply.clear();
    reply->deleteLater();
    // Takes what is left since the last readyRead; an aborted reply is closed and can no longer be
    // read.
    if (!request.tooLarge && reply->isOpen())
        request.body += reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Checked before the time-outs, because stopping an answer for its size also leaves
    // OperationCanceledError.
    if (request.tooLarge) {
        tryNextServer(request, QCoreApplication::translate("DirectoryClient", "电台目录服务器的回答超过 %1 MB，没有读取。").arg(MaxAnswerBytes / (1024 * 1024)), false);
        return;
    }
    // The deadline leaves its mark on the reply; the silence time-out shows only as a cancelled
    // operation.
    if (reply->property("ondaloTimedOut").toBool() || reply->error() == QNetworkReply::OperationCanceledError) {
        tryNextServer(request, QCoreApplication::translate("DirectoryClient", "电台目录服务器没有及时回答。"), !request.anyAnswer);
        return;
    }
    if (status >= 300 && status < 400) {
        tryNextServer(request, QCoreApplication::translate("DirectoryClient", "电台目录服务器要求转到别的地址（HTTP %1），没有转过去。").arg(status), false);
        return;
    }
    if (status >= 400 || (status == 0 && reply->error() == QNetworkReply::NoError)) {
        tryNextServer(request, QCoreApplication::translate("DirectoryClient", "电台目录服务器回答错误（HTTP %1）。").arg(status), false);
        return;
    }
    // The status was below 300 but the transfer broke afterwards: the server did answer, only not
    // in full.
    if (reply->error() != QNetworkReply::NoError && status != 0) {
        tryNextServer(request, QCoreApplication::translate("DirectoryClient", "电台目录服务器的回答不完整。"), false);
        return;
    }
    // Without any status no HTTP answer came; the precise cause goes to the log, the general text
    // to the user.
    if (reply->error() != QNetworkReply::NoError) {
        qCInfo(directoryLog) << reply->url().host() << reply->errorString();
        tryNextServer(request, unreachableText(), !request.anyAnswer);
        return;
    }
    // A body cut short by the connection fails to read as JSON below.
    switch (request.kind) {
    case Request::Kind::Search: {
        Q_EMIT searchAnswerArrived();
        // The limit asked for also caps the reading: with 500, a server sending 800 entries yields
        // at most 500 stations.
        const DirectoryJson::StationList list = DirectoryJson::readStations(request.body, request.query.limit);
        if (list.problem != DirectoryJson::Problem::None) {
            tryNextServer(request, QCoreApplication::translate("DirectoryClient", "电台目录服务器的回答不是电台列表。"), false);
            return;
        }
        // Copied because finish() frees the request; the signal comes last, so a slot may start
        // the next search at once.
        const DirectoryQuery query = request.query;
        finish(request);
        Q_EMIT stationsFound(query, list);
        return;
    }
    case Request::Kind::List: {
        const DirectoryJson::CategoryList list = DirectoryJson::readCategories(request.body);
        if (list.problem != DirectoryJson::Problem::None) {
            tryNextServer(request, QCoreApplication::translate("DirectoryClient", "电台目录服务器的回答不是电台列表。"), false);
            return;
        }
        const DirectoryList which = request.list;
        finish(request);
        Q_EMIT listFound(which, list.categories);
        return;
    }
    // The status checks above are all a click needs; its body is not looked at.
    case Request::Kind::Click:
        finish(request);
        return;
    }
}

void DirectoryClient::tryNextServer(Request& request, const QString& problem, bool unreachable)
{
    if (!unreachable)
        request.anyAnswer = true;
    qCInfo(directoryLog) << "request" << request.path << "failed:" << problem;
    // With two servers, a failure at index 0 moves on to 1; a failure there finds 1 + 1 not below
    // 2 and ends the request with that last problem.
    if (request.server + 1 < m_servers->servers().size()) {
        ++request.server;
        send(request);
        return;
    }
    const Request::Kind kind = request.kind;
    const DirectoryList list = request.list;
    finish(request);
    report(kind, list, problem);
}

// Destroys the request, so callers first copy whatever they still need from it.
void DirectoryClient::finish(Request& request)
{
    const auto found = std::find_if(m_requests.begin(), m_requests.end(),
                                    [&request](const std::unique_ptr<Request>& r) { return r.get() == &request; });
    if (found != m_requests.end())
        m_requests.erase(found);
}
