// Stations' pictures: fetched when asked for, kept on disk for the next run,
// never asked for again when they are no picture, and the folder kept
// within its limit.

#include "player/directory/FaviconCache.h"
#include "tests/http/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Encodes a real PNG in memory, a red square, so that the cache has something it can decode. The
// buffer writes straight into bytes, which it does not own.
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
        // Two requests but a single ready signal: the HTML page is fetched like the icon, yet is
        // never announced as a picture.
        ASSERT_TRUE(waitFor([&] { return ready.size() == 1 && server.requests().size() == 2; }));
        EXPECT_EQ(icon, ready.at(0).at(0).toString());
        // The icon is served 64 pixels square and has to come back in the cache's own Size.
        EXPECT_EQ(QSize(FaviconCache::Size, FaviconCache::Size), cache.pixmap(icon).size());
        EXPECT_TRUE(cache.pixmap(page).isNull());
        EXPECT_EQ(2, server.requests().size()) << "nothing is fetched twice";
    }
    // The next run takes the picture from the disk.
    FaviconCache again(folder);
    // A new cache on the same folder has nothing in memory. Getting the picture at once, without
    // waiting and with the request count still at 2, means it came from the disk.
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
    // The file time is set after flush(), because a later write would make the file look new
    // again. With nothing left to write, close() leaves the time alone.
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addDays(-30), QFileDevice::FileModificationTime));
    old.close();
    LoopbackHttpServer server;
    server.route("/icon.png", HttpReply::ok(pngOf(32)));
    // The limit is 10 KiB and the old file alone takes 100 KiB, so storing the new icon finds the
    // folder over its limit.
    FaviconCache cache(folder, 10 * 1024);
    QSignalSpy ready(&cache, &FaviconCache::ready);
    cache.pixmap(server.url(QStringLiteral("/icon.png")));
    ASSERT_TRUE(waitFor([&] { return ready.size() == 1; }));
    EXPECT_FALSE(QFileInfo::exists(old.fileName()));
    // The one file left is the new icon. It fits easily, as even its raw pixels are just 32 × 32 ×
    // 4 = 4096 bytes.
    EXPECT_EQ(1, QDir(folder).entryList(QDir::Files).size());
}

} // namespace
