#pragma once
// Talks to the station directory's servers without blocking: searches,
// the lists of countries, languages and tags, and the click that a station's
// playing counts. Each request goes to the first server found and, when that
// one cannot be reached or answers wrongly, to the next; only when all have
// failed does the request fail, with the last server's reason.
//
// Every request names the program ("Ondalo/<version>" as User-Agent), follows
// no redirect, ends when the server is silent for the silence time-out or
// not done by the deadline, and stops reading past MaxAnswerBytes.

#include "platform/media/MediaProxy.h"
#include "platform/media/ProxyLookup.h"
#include "player/directory/DirectoryJson.h"
#include "player/directory/DirectoryQuery.h"

#include <QObject>

#include <chrono>
#include <memory>
#include <vector>

class DirectoryServers;
class QNetworkAccessManager;

class DirectoryClient : public QObject {
    Q_OBJECT
public:
    // 10 000 stations take about 10 MB; anything far past that is no answer of the directory.
    static constexpr qint64 MaxAnswerBytes = 32LL * 1024 * 1024;
    static constexpr qint64 ReadBufferBytes = 64 * 1024;
    static constexpr std::chrono::milliseconds DefaultSilence{15000};
    static constexpr std::chrono::milliseconds DefaultDeadline{30000};

    explicit DirectoryClient(QObject* parent = nullptr);
    ~DirectoryClient() override;

    // For the requests sent afterwards.
    void setProxy(const MediaProxy& proxy, ProxyLookup lookup);
    void setTimeouts(std::chrono::milliseconds silence, std::chrono::milliseconds deadline);

    // Servers to ask instead of those found, in this order.
    void useServers(const QList<QUrl>& servers);

    // A new search abandons the one in progress: only the newest one answers.
    void search(const DirectoryQuery& query);
    void fetchList(DirectoryList list);
    // Counts a click on the station; nothing is reported back.
    void countClick(const QString& stationUuid);

    // The User-Agent of every request.
    static QByteArray userAgent();

Q_SIGNALS:
    // The whole answer of the search is here and about to be read.
    void searchAnswerArrived();
    void stationsFound(const DirectoryQuery& query, const DirectoryJson::StationList& list);
    void searchFailed(const QString& problem);
    void listFound(DirectoryList list, const DirectoryCategories& categories);
    void listFailed(DirectoryList list, const QString& problem);

private:
    enum class RequestKind { Search, List, Click };
    struct Request;
    void start(std::unique_ptr<Request> request);
    void send(Request& request);
    void onServersFound();
    void onServersFailed(const QString& problem);
    void onFinished(Request& request);
    void tryNextServer(Request& request, const QString& problem, bool unreachable);
    void finish(Request& request); // removes it
    // The failure of a request of kind, as its signal says it.
    void report(RequestKind kind, DirectoryList list, const QString& problem);
    void abandonSearches();

    DirectoryServers* m_servers = nullptr;
    std::unique_ptr<QNetworkAccessManager> m_network;
    MediaProxy m_proxy;
    ProxyLookup m_proxyLookup; // none until setProxy(): no proxy
    std::chrono::milliseconds m_silence = DefaultSilence;
    std::chrono::milliseconds m_deadline = DefaultDeadline;
    std::vector<std::unique_ptr<Request>> m_requests; // sent, or waiting for the servers
};
