// The window's icon: the installed application icon wherever the desktop
// keeps it, the tray's speaker where none is installed.

#include "player/Artwork.h"
#include "common/NodeKind.h"
#include "tests/player/playback/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

// Points the data folders of the desktop at two empty folders for one test.
class ScopedDataFolders {
public:
    ScopedDataFolders()
    {
        std::filesystem::create_directories(user());
        std::filesystem::create_directories(system());
        m_environment.set("XDG_DATA_HOME", QByteArray::fromStdString(user().string()));
        m_environment.set("XDG_DATA_DIRS", QByteArray::fromStdString(system().string()));
    }

    std::filesystem::path user() const { return m_root / "home"; }
    std::filesystem::path system() const { return m_root / "usr-share"; }

private:
    TempDir m_root;
    ScopedEnvironment m_environment;
};

void installIcon(const std::filesystem::path& dataFolder, int size, QColor colour)
{
    const std::filesystem::path folder =
        dataFolder / "icons" / "hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::filesystem::create_directories(folder);
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(QString::fromStdString((folder / "ondalo.png").string())));
}

// The colour at the middle of the icon drawn at size, by name ("#ff0000").
std::string centreOf(const QIcon& icon, int size)
{
    const QImage image = icon.pixmap(size, size).toImage();
    return image.isNull() ? "no image" : image.pixelColor(image.width() / 2, image.height() / 2).name().toStdString();
}

std::string nameOf(QColor colour)
{
    return colour.name().toStdString();
}

} // namespace

TEST(ArtworkWindowIcon, ShowsTheInstalledIconOfTheUserOrTheSystem)
{
    struct Case {
        const char* what;
        bool inUserFolder;
        bool inSystemFolder;
        QColor expected;
    };
    const Case cases[] = {
        {"installed by the user", true, false, Qt::red},
        {"installed by the package", false, true, Qt::blue},
        // The user's own folder comes first, as it does for the desktop.
        {"both", true, true, Qt::red},
    };
    for (const Case& c : cases) {
        ScopedDataFolders folders;
        if (c.inUserFolder)
            installIcon(folders.user(), 48, Qt::red);
        if (c.inSystemFolder)
            installIcon(folders.system(), 48, Qt::blue);
        EXPECT_EQ(nameOf(c.expected), centreOf(Artwork::windowIcon(), 48)) << c.what;
    }
}

TEST(ArtworkWindowIcon, PicksTheInstalledSizeNearestToTheOneAskedFor)
{
    ScopedDataFolders folders;
    installIcon(folders.user(), 16, Qt::green);
    installIcon(folders.user(), 48, Qt::cyan);
    const QIcon icon = Artwork::windowIcon();
    EXPECT_EQ(nameOf(Qt::green), centreOf(icon, 16));
    EXPECT_EQ(nameOf(Qt::cyan), centreOf(icon, 48));
}

// The window system gets a copy of the icon at every size it offers, made
// at start-up: sizes no window shows are left out, unless nothing else is
// installed.
TEST(ArtworkWindowIcon, OffersNoSizeLargerThanAWindowShowsUnlessItIsAllThereIs)
{
    const auto largest = [](const QIcon& icon) {
        int side = 0;
        for (const QSize& size : icon.availableSizes())
            side = std::max(side, size.width());
        return side;
    };
    {
        ScopedDataFolders folders;
        installIcon(folders.user(), 32, Qt::green);
        installIcon(folders.user(), 256, Qt::yellow);
        EXPECT_EQ(32, largest(Artwork::windowIcon())) << "a small one and a large one installed";
    }
    {
        ScopedDataFolders folders;
        installIcon(folders.user(), 256, Qt::yellow);
        const QIcon icon = Artwork::windowIcon();
        EXPECT_EQ(256, largest(icon)) << "only a large one installed";
        EXPECT_EQ(nameOf(Qt::yellow), centreOf(icon, 48));
    }
    {
        ScopedDataFolders folders;
        EXPECT_EQ(64, largest(Artwork::windowIcon())) << "the drawn speaker";
    }
}

TEST(ArtworkWindowIcon, WithoutAnInstalledIconIsTheTraysSpeaker)
{
    ScopedDataFolders folders;
    const QIcon icon = Artwork::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(Artwork::trayStill().pixmap(32, 32).toImage(), icon.pixmap(32, 32).toImage());
}

// A StatusNotifierItem host gets the theme's name of the icon (its IconName)
// where the icon is installed; the playing frames are drawn, and nameless.
TEST(ArtworkTrayIcon, NamesTheInstalledIconToTheHost)
{
    for (const bool installed : {true, false}) {
        ScopedDataFolders folders;
        if (installed)
            installIcon(folders.system(), 48, Qt::blue);
        EXPECT_EQ(installed ? QStringLiteral("ondalo") : QString(), Artwork::trayStill().name()) << installed;
        for (const QIcon& frame : Artwork::trayFrames())
            EXPECT_TRUE(frame.name().isEmpty());
        EXPECT_FALSE(Artwork::trayStill().pixmap(22, 22).isNull()) << "the pixmaps stay for hosts without the theme";
    }
}

TEST(Artwork, TheTreeIconsAreDrawnForTheScreensPixels)
{
    for (const int kind : {GroupKind, StationKind, TopKind}) {
        const QIcon icon = Artwork::nodeIcon(kind);
        for (const qreal ratio : {1.5, 2.0}) {
            // As a view paints it: a 16-point square on a screen of `ratio`.
            const int side = qRound(16 * ratio);
            QImage painted(side, side, QImage::Format_ARGB32_Premultiplied);
            painted.fill(Qt::transparent);
            painted.setDevicePixelRatio(ratio);
            {
                QPainter painter(&painted);
                icon.paint(&painter, QRect(0, 0, 16, 16));
            }
            const QImage drawn = icon.pixmap(QSize(16, 16), ratio).toImage().convertToFormat(painted.format());
            ASSERT_EQ(QSize(side, side), drawn.size()) << kind << " at " << ratio;
            EXPECT_EQ(drawn, painted) << "kind " << kind << " at " << ratio << ": drawn at its size, not magnified";
        }
        EXPECT_EQ(Artwork::nodeIcon(kind).pixmap(16, 16).toImage(),
                  (kind == StationKind ? Artwork::stationImage() : kind == TopKind ? Artwork::topImage() : Artwork::groupImage())
                      .toImage())
            << "the 16-pixel picture as before";
    }
}
