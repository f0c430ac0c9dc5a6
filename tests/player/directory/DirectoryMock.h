#pragma once
// A stand-in for the station directory on 127.0.0.1, answering in the
// documented JSON shapes: station search (any query), countries, languages,
// tags and the click address of each station it lists. While it lives,
// ONDALO_DIRECTORY_URL names it, so the player's client asks it and nothing else.

#include "tests/platform/http/LoopbackHttpServer.h"

#include <QByteArray>
#include <QString>

class DirectoryMock {
public:
    // Stations "<prefix> 1" … "<prefix> count", each streaming from streamUrl
    // (with "?n" after it so that every address differs), uuids "uuid-1" ….
    static QByteArray stationsJson(int count, const QString& prefix = QStringLiteral("Jazz"),
                                   const QString& streamUrl = QStringLiteral("http://127.0.0.1:9/stream"));

    explicit DirectoryMock(int stations = 3, const QString& streamUrl = QStringLiteral("http://127.0.0.1:9/stream"));
    ~DirectoryMock();
    DirectoryMock(const DirectoryMock&) = delete;
    DirectoryMock& operator=(const DirectoryMock&) = delete;

    LoopbackHttpServer& server() { return m_server; }
    QString baseUrl() const { return m_server.url(QString()); }
    // Every later search gets this reply.
    void answerSearches(HttpReply reply) { m_server.routeAnyQuery("/json/stations/search", std::move(reply)); }
    // The request targets ("/json/…?…") that reached the mock, in order.
    QList<QByteArray> requestedPaths() const { return m_server.requestedPaths(); }

private:
    LoopbackHttpServer m_server;
    QByteArray m_previousUrl;
    bool m_hadUrl = false;
};
