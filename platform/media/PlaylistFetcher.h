#pragma once
// Fetches a playlist or metafile over HTTP(S), or reads a local one, at most
// MaxBytes of it: an address named like a playlist may turn out to be an
// endless stream.

#include "platform/media/MediaError.h"
#include "platform/media/MediaProxy.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class QNetworkReply;

class PlaylistFetcher : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 MaxBytes = 64 * 1024;
    static constexpr int TimeoutMs = 15000;

    explicit PlaylistFetcher(QObject* parent = nullptr);
    ~PlaylistFetcher() override;

    // The proxy of later fetches (the desktop's until set). A Given proxy
    // must be valid.
    void setProxy(const MediaProxy& proxy);
    // Starts a fetch; one at a time, a new one abandons the previous.
    void fetch(const QUrl& url);
    // Abandons the fetch in progress: neither signal follows.
    void abort();

Q_SIGNALS:
    // finalUrl is the address after redirects, for resolving relative entries.
    void fetched(const QByteArray& body, const QUrl& finalUrl);
    void failed(const MediaError& error);

private:
    void onReadyRead();
    void onFinished();
    void readLocalFile(const QUrl& url);

    std::unique_ptr<QNetworkAccessManager> m_network; // made at the first fetch: it costs memory
    MediaProxy m_proxy;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    quint64 m_fetchId = 0; // a queued local read of an abandoned fetch is dropped
};
