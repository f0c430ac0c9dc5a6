// Stations' pictures: fetched when asked for, kept on disk for the next run,
// never asked for again when they are no picture, and the folder kept
// within its limit.

#include "player/directory/FaviconCache.h"
#include "tests/player/directory/EndlessBodyServer.h"
#include "tests/platform/http/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray pngOf(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(FaviconCache, FetchesOnceKeepsOnDiskAndSkipsWhatIsNoPicture)
{
    TempDir temp;
    const QString folder = QString::fromStdString((temp / "favicons").string());
    LoopbackHttpServer server;
    server.route("/icon.png", HttpReply::ok(pngOf(64)));
    server.route("/page.html", HttpReply::ok("<html></html>"));
    const QString icon = server.url(QStringLiteral("/icon.png"));
    const QString page = server.url(QStringLiteral("/page.html"));
    {
        FaviconCache cache(folder);
        QSignalSpy ready(&cache, &FaviconCache::ready);
        EXPECT_TRUE(cache.pixmap(icon).isNull()); // not at hand yet: asked for, not waited for
        EXPECT_TRUE(cache.pixmap(page).isNull());
        ASSERT_TRUE(waitFor([&] { return ready.size() == 1 && server.requests().size() == 2; }));
        EXPECT_EQ(icon, ready.at(0).at(0).toString());
        EXPECT_EQ(QSizeF(FaviconCache::Size, FaviconCache::Size), cache.pixmap(icon).deviceIndependentSize());
        EXPECT_EQ(QSize(FaviconCache::StoredPixels, FaviconCache::StoredPixels), cache.pixmap(icon).size())
            << "sharp at twice the density";
        EXPECT_TRUE(cache.pixmap(page).isNull());
        EXPECT_EQ(2, server.requests().size()) << "nothing is fetched twice";
    }
    // The next run takes the picture from the disk.
    FaviconCache again(folder);
    EXPECT_FALSE(again.pixmap(icon).isNull());
    EXPECT_EQ(2, server.requests().size());
}

TEST(FaviconCache, TheOldestPicturesGoWhenTheFolderPassesItsLimit)
{
    TempDir temp;
    const QString folder = QString::fromStdString((temp / "favicons").string());
    QDir().mkpath(folder);
    QFile old(folder + QStringLiteral("/old.png"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100 * 1024, 'x'));
    old.flush();
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addDays(-30), QFileDevice::FileModificationTime));
    old.close();
    LoopbackHttpServer server;
    server.route("/icon.png", HttpReply::ok(pngOf(32)));
    FaviconCache cache(folder, 10 * 1024);
    QSignalSpy ready(&cache, &FaviconCache::ready);
    cache.pixmap(server.url(QStringLiteral("/icon.png")));
    ASSERT_TRUE(waitFor([&] { return ready.size() == 1; }));
    EXPECT_FALSE(QFileInfo::exists(old.fileName()));
    EXPECT_EQ(1, QDir(folder).entryList(QDir::Files).size());
}

// A picture's body that never ends costs no more than the cap: Qt reads no
// further ahead than the cache takes, even while the window is busy, and
// the transfer ends once the cap is passed.
TEST(FaviconCache, ABodyWithoutEndIsCutAsItIsRead)
{
    TempDir temp;
    EndlessBodyServer server;
    FaviconCache cache(QString::fromStdString((temp / "favicons").string()));
    const QString url = server.url(QStringLiteral("/endless.png"));
    EXPECT_TRUE(cache.pixmap(url).isNull());
    ASSERT_TRUE(waitFor([&] { return server.bytesSent() > 0; }));
    // The event loop held up: whatever Qt reads meanwhile, it keeps.
    const qint64 sent = server.waitUntilStalledOrPast(64LL * 1024 * 1024);
    EXPECT_LT(sent, 16LL * 1024 * 1024) << "read on without taking";
    ASSERT_TRUE(waitFor([&] { return server.lastConnectionClosed(); }));
    EXPECT_LT(server.bytesSent(), 16LL * 1024 * 1024);
    EXPECT_TRUE(cache.pixmap(url).isNull());
}

// What the disk holds of each file, as the folder's limit counts it.
qint64 blocksOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? qint64(status.st_blocks) * 512 : 0;
}

// Many small pictures cost a block each: the limit counts what the disk
// holds, not the bytes in the files.
TEST(FaviconCache, TheFolderLimitCountsTheBlocksOnDisk)
{
    TempDir temp;
    const QString folder = QString::fromStdString((temp / "favicons").string());
    QDir().mkpath(folder);
    const QDateTime old = QDateTime::currentDateTime().addDays(-30);
    for (int n = 0; n < 40; ++n) {
        QFile picture(folder + QStringLiteral("/old%1.png").arg(n));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        picture.write(QByteArray(100, 'x'));
        picture.flush();
        ASSERT_TRUE(picture.setFileTime(old.addSecs(n), QFileDevice::FileModificationTime));
    }
    const qint64 block = blocksOf(folder + QStringLiteral("/old0.png"));
    if (block <= 4 * 100)
        GTEST_SKIP() << "this file system keeps small files in " << block << " bytes";
    LoopbackHttpServer server;
    server.route("/icon.png", HttpReply::ok(pngOf(32)));
    // Room for 20 blocks: the 40 files' 4 000 bytes would fit.
    const qint64 limit = 20 * block;
    FaviconCache cache(folder, limit);
    QSignalSpy ready(&cache, &FaviconCache::ready);
    cache.pixmap(server.url(QStringLiteral("/icon.png")));
    ASSERT_TRUE(waitFor([&] { return ready.size() == 1; }));
    qint64 used = 0;
    const QFileInfoList left = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo& file : left)
        used += blocksOf(file.filePath());
    EXPECT_LE(used, limit);
    EXPECT_GE(left.size(), 15) << "only the oldest go";
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/old0.png")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/old39.png")));
}

} // namespace
