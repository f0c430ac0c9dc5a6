/*
 * Finds a station picture in three steps: the pixmaps in memory, then the PNG files in the folder,
 * then a download. An address found in neither place is queued, and a null pixmap is returned
 * meanwhile. A finished transfer is decoded, scaled, kept in memory and written to the folder,
 * then announced with ready() before the next queued one starts. Addresses that fail are
 * remembered and not queued again by this object.
 */
#include "player/directory/FaviconCache.h"

#include "platform/DiskUsage.h"
#include "platform/media/NetworkProxyFactory.h"
#include "player/directory/DirectoryClient.h"
#include "player/directory/StationPictures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

FaviconCache::FaviconCache(QString folder, qint64 folderLimit, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_folderLimit(folderLimit)
{
}

FaviconCache::~FaviconCache() = default;

QString FaviconCache::defaultFolder()
{
    return StationPictures::defaultFolder();
}

// Both values are stored first because the network manager is only made with the first download;
// one that exists already gets a new factory at once.
void FaviconCache::setProxy(const MediaProxy& proxy, ProxyLookup lookup)
{
    m_proxy = proxy;
    m_proxyLookup = std::move(lookup);
    if (m_network)
        m_network->setProxyFactory(new NetworkProxyFactory(m_proxy, m_proxyLookup)); // the manager owns it
}

QString FaviconCache::fileFor(const QString& url) const
{
    return StationPictures::pictureFile(m_folder, url);
}

QPixmap FaviconCache::pixmap(const QString& url)
{
    if (url.isEmpty() || m_failed.contains(url))
        return {};
    if (const auto kept = m_pixmaps.constFind(url); kept != m_pixmaps.constEnd())
        return *kept;
    // A small PNG of our own: reading it is as quick as drawing it.
    QPixmap stored;
    if (stored.load(fileFor(url), "PNG")) {
        // A PNG file does not bring this ratio back, so it is set after each load: 64 / 32 = 2,
        // which draws 64 pixels as 32 units.
        stored.setDevicePixelRatio(qreal(StoredPixels) / Size);
        m_pixmaps.insert(url, stored);
        return stored;
    }
    // m_queued covers waiting and running addresses alike, so a row painted repeatedly during a
    // transfer asks only once.
    if (!m_queued.contains(url)) {
        m_queued.insert(url);
        m_queue.append(url);
        startDownloads();
    }
    return {};
}

void FaviconCache::clearQueue()
{
    // Only waiting addresses are dropped. Those in transfer stay in m_queued until onDownloaded()
    // removes them, or they could be fetched twice.
    for (const QString& url : std::as_const(m_queue))
        m_queued.remove(url);
    m_queue.clear();
}

void FaviconCache::startDownloads()
{
    if (!m_network) {
        m_network = std::make_unique<QNetworkAccessManager>();
        if (m_proxyLookup)
            m_network->setProxyFactory(new NetworkProxyFactory(m_proxy, m_proxyLookup)); // the manager owns it
    }
    // With six pictures asked for in turn, the first four start at once; when one of them ends,
    // the sixth goes before the fifth.
    while (m_running < MaxParallel && !m_queue.isEmpty()) {
        const QString url = m_queue.takeLast(); // the rows shown last first
        QNetworkRequest request{QUrl(url)};
        request.setHeader(QNetworkRequest::UserAgentHeader, DirectoryClient::userAgent());
        request.setTransferTimeout(10000);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setMaximumRedirectsAllowed(3);
        QNetworkReply* reply = m_network->get(request);
        ++m_running;
        // Qt holds no more than this of a body, however fast it comes: the
        // bytes are taken and counted as they arrive, and one past the limit
        // ends the transfer.
        reply->setReadBufferSize(ReadBufferBytes);
        auto body = std::make_shared<QByteArray>();
        // A declared length over the limit ends the transfer early. A missing header reads as 0
        // and passes, leaving the limit to takeBody().
        connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
            if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > MaxDownloadBytes)
                reply->abort();
        });
        connect(reply, &QNetworkReply::readyRead, reply, [reply, body] { takeBody(*reply, *body); });
        connect(reply, &QNetworkReply::finished, this, [this, reply, url, body] { onDownloaded(reply, url, *body); });
    }
}

bool FaviconCache::takeBody(QNetworkReply& reply, QByteArray& body)
{
    // The one byte extra tells a body of exactly 524288 bytes, which is accepted, from a longer
    // one, which reaches 524289 and is dropped.
    body += reply.read(std::min(reply.bytesAvailable(), MaxDownloadBytes - body.size() + 1));
    if (body.size() <= MaxDownloadBytes)
        return true;
    body.clear();
    reply.abort();
    return false;
}

void FaviconCache::onDownloaded(QNetworkReply* reply, const QString& url, QByteArray& body)
{
    reply->deleteLater();
    --m_running;
    m_queued.remove(url);
    QImage image;
    // Bytes may still be buffered after the last readyRead, so the rest is taken before decoding.
    if (reply->error() == QNetworkReply::NoError && takeBody(*reply, body))
        image.loadFromData(body);
    body.clear();
    // Huge pictures are refused before decoding (Qt's allocation limit) and here after.
    if (image.isNull() || image.width() > 4096 || image.height() > 4096) {
        m_failed.insert(url);
    } else {
        // The longer side becomes 64 pixels: 128×64 is kept as 64×32, and a 16×16 picture is
        // enlarged.
        const QImage small = image.scaled(StoredPixels, StoredPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPixmap shown = QPixmap::fromImage(small);
        shown.setDevicePixelRatio(qreal(StoredPixels) / Size);
        m_pixmaps.insert(url, shown);
        if (QDir().mkpath(m_folder)) {
            // Without commit() the file under the final name stays untouched, so pixmap() never
            // loads a half-written picture.
            QSaveFile file(fileFor(url));
            if (file.open(QIODevice::WriteOnly) && small.save(&file, "PNG"))
                file.commit();
            if (++m_savedSinceTrim >= 50) {
                m_savedSinceTrim = 0;
                trimFolder();
            }
        }
        // The pixmap is in memory by now, so a receiver calling pixmap() gets it even if saving
        // failed.
        Q_EMIT ready(url);
    }
    startDownloads();
}

void FaviconCache::trimFolder()
{
    // The name filter keeps stations.ini, which StationPictures puts in the same folder, out of
    // the count and the removal.
    QFileInfoList files = QDir(m_folder).entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Time);
    // What the files take on the disk: a picture of 300 bytes costs a whole block.
    const auto usage = [](const QFileInfo& file) {
        return static_cast<qint64>(bytesOnDisk(QFile::encodeName(file.filePath()).toStdString()));
    };
    qint64 total = 0;
    for (const QFileInfo& file : files)
        total += usage(file);
    // Newest first: the oldest go until the folder fits.
    while (total > m_folderLimit && !files.isEmpty()) {
        const QFileInfo oldest = files.takeLast();
        total -= usage(oldest);
        QFile::remove(oldest.filePath());
    }
}
