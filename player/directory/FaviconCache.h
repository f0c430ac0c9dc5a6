#pragma once
// Stations' pictures for the result list: asked for when a row is shown,
// fetched in the background a few at a time, kept small (32×32, drawn from
// 64×64 PNG so that a screen at twice the density shows them sharp) in a
// folder of the user's cache with a size limit, the oldest going first.
// Nothing here waits for the network; a picture that cannot be had is not
// asked for again in this run.

#include "platform/media/MediaProxy.h"
#include "platform/media/ProxyLookup.h"

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QStringList>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

class FaviconCache : public QObject {
    Q_OBJECT
public:
    static constexpr int Size = 32;        // in the list, in device-independent pixels
    static constexpr int StoredPixels = 64; // of the pictures kept
    // Of a picture's body as read, so a body without end costs no more.
    static constexpr qint64 MaxDownloadBytes = 512 * 1024;
    static constexpr qint64 ReadBufferBytes = 64 * 1024;
    static constexpr int MaxParallel = 4;
    // Of the disk the folder's pictures take, counted in whole blocks.
    static constexpr qint64 DefaultFolderLimit = 8LL * 1024 * 1024;

    // folder: where the pictures are kept (made when needed).
    explicit FaviconCache(QString folder, qint64 folderLimit = DefaultFolderLimit, QObject* parent = nullptr);
    ~FaviconCache() override;

    // The user's cache folder for pictures ($XDG_CACHE_HOME/ondalo/favicons).
    static QString defaultFolder();

    void setProxy(const MediaProxy& proxy, ProxyLookup lookup);
    // The picture of url when at hand; otherwise a null pixmap now and
    // ready(url) once it has come.
    QPixmap pixmap(const QString& url);
    // Forgets the pictures waiting to be fetched (a new search).
    void clearQueue();

Q_SIGNALS:
    void ready(const QString& url);

private:
    QString fileFor(const QString& url) const;
    void startDownloads();
    // Adds what has come of reply's body to body; false, the transfer
    // ended and body emptied, once it passes MaxDownloadBytes.
    static bool takeBody(QNetworkReply& reply, QByteArray& body);
    void onDownloaded(QNetworkReply* reply, const QString& url, QByteArray& body);
    void trimFolder();

    QString m_folder;
    qint64 m_folderLimit;
    MediaProxy m_proxy;
    ProxyLookup m_proxyLookup; // none until setProxy(): no proxy
    std::unique_ptr<QNetworkAccessManager> m_network;
    QHash<QString, QPixmap> m_pixmaps;
    QSet<QString> m_failed;
    QStringList m_queue;
    QSet<QString> m_queued;
    int m_running = 0;
    int m_savedSinceTrim = 49; // the first picture saved trims the folder left by earlier runs
};
