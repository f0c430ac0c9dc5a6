/*
 * Checks that the link from a stream's address to its picture outlives the object that stored it,
 * and that a lookup gives a file URL only while the link and the picture's file both exist.
 * Lookups that fail give an empty string.
 */
#include "player/directory/StationPictures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

TEST(StationPictures, AStationsPictureIsFoundByItsStreamAddressOnceItIsKept)
{
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    const QString folder = cache.filePath(QStringLiteral("favicons"));
    const QString stream = QStringLiteral("http://radio.example/live?x=1&y=2");
    const QString picture = QStringLiteral("http://radio.example/favicon.png");
    // A temporary, gone at the end of this statement, so the object below can know the link only
    // from what was kept in the folder.
    StationPictures(folder).remember(stream, picture);

    StationPictures pictures(folder); // as the next run finds it
    EXPECT_EQ(QString(), pictures.pictureFileUrl(stream)) << "the picture itself has not come yet";
    QFile file(StationPictures::pictureFile(folder, picture));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // These three bytes are no real image: the lookup is expected to go by the file, not its
    // content.
    file.write("png");
    file.close();
    EXPECT_EQ(QUrl::fromLocalFile(file.fileName()).toString(), pictures.pictureFileUrl(stream));
    EXPECT_EQ(QString(), pictures.pictureFileUrl(QStringLiteral("http://radio.example/other")));
    EXPECT_EQ(QString(), pictures.pictureFileUrl(QString()));

    pictures.remember(stream, QString()); // the station has no picture any more
    EXPECT_EQ(QString(), pictures.pictureFileUrl(stream));
}

TEST(StationPictures, AFolderThatCannotBeMadeKeepsNothing)
{
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    QFile blocker(cache.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A regular file stands where the parent folder would have to be, so making the folder fails
    // whatever the user's rights.
    StationPictures pictures(cache.filePath(QStringLiteral("file/favicons")));
    pictures.remember(QStringLiteral("http://a/"), QStringLiteral("http://a/p.png"));
    EXPECT_EQ(QString(), pictures.pictureFileUrl(QStringLiteral("http://a/")));
}
