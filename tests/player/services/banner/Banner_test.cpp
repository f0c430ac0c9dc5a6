// The banner in the window, offscreen: the start page and its refit, and a
// banner that never gets pages never loads the web engine.

#include "player/services/banner/Banner.h"
#include "platform/http/HttpGetOnce.h"
#include "player/services/banner/BannerPanel.h"
#include "player/services/banner/BannerRotation.h"
#include "player/services/banner/BannerStartPage.h"
#include "tests/platform/http/LoopbackHttpServer.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace std::chrono_literals;

namespace {

// The banner panel as the main window lays it out: 43 pixels high.
class BannerTest : public ::testing::Test {
protected:
    // The panel is a child of the window, so the window deletes it. The palette gets a colour of
    // its own, 0x4080FF, so that a test can tell bare strip from picture by reading single pixels.
    BannerTest()
    {
        window.resize(263, 100);
        panel = new BannerPanel(&window);
        panel->setGeometry(0, 0, 263, 43);
        QPalette colours = panel->palette();
        colours.setColor(QPalette::Window, QColor(0x40, 0x80, 0xFF));
        panel->setPalette(colours);
    }

    // Builds a banner over the fixture's panel, with the list fetched from adUrl. A second call
    // creates the new banner before the assignment destroys the old one, so a test that starts
    // twice resets the first banner itself.
    Banner& start(const QString& adUrl = QStringLiteral("http://127.0.0.1:1"))
    {
        Banner::Options options;
        options.get = &getOnce;
        options.adUrl = adUrl;
        options.homeUrl = QStringLiteral("http://home.example");
        options.listTimeout = 2000ms;
        banner = std::make_unique<Banner>(panel, ApplicationFolders::portable(app.path()), shell, options);
        window.show();
        return *banner;
    }

    // Tests that want a picture call this ahead of start(). The copy throws if default.gif is
    // already in the folder, so it can run once per fixture unless the file is removed first.
    void copyPicture() const
    {
        std::filesystem::copy_file(ONDALO_DATA_DIR "/default.gif", app / "default.gif");
    }

    TempDir app;
    RecordingShell shell;
    QWidget window;
    BannerPanel* panel = nullptr;
    // Declared last and so destroyed first, while the panel, the shell and the folder it was given
    // still exist.
    std::unique_ptr<Banner> banner;
};

// Searches the list of files mapped into this process, which Linux keeps in /proc. The answer
// covers the whole process, not just the running test: a library loaded by an earlier test would
// still be found.
bool webEngineMapped()
{
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libQt6WebEngine") != std::string::npos;
}

} // namespace

TEST_F(BannerTest, TheStartPageShowsThePictureLinkedToTheHomePage)
{
    copyPicture();
    Banner& strip = start();
    BannerStartPage* page = strip.startPage();
    ASSERT_TRUE(page->hasPicture());
    EXPECT_TRUE(page->isVisible());
    // From the panel's 263 x 43, one pixel goes at the left and right and two at the top and
    // bottom, leaving 261 x 39.
    EXPECT_EQ(QRect(1, 2, 261, 39), page->geometry()) << "between the lowered strips, one pixel in";

    const QImage picture(QStringLiteral(ONDALO_DATA_DIR "/default.gif"));
    EXPECT_EQ(39, picture.height()) << "the picture fills the strip's height";
    const QRect link = page->pictureRect();
    // The division drops a remainder: a picture 240 wide would start at (261 - 240) / 2 = 10.
    EXPECT_EQ(QRect(QPoint((261 - picture.width()) / 2, 0), picture.size()), link) << "centred at the top";

    const QImage shot = page->grab().toImage();
    EXPECT_EQ(picture.pixelColor(10, 10), shot.pixelColor(link.topLeft() + QPoint(10, 10)));
    EXPECT_EQ(QColor(0x40, 0x80, 0xFF), shot.pixelColor(0, 38)) << "the strip's colour beside the picture";

    QTest::mouseClick(page, Qt::RightButton, {}, link.center());
    // x = 0 lies left of the centred picture, so this click has the right button but the wrong
    // place; the click before had the right place but the wrong button.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(0, 20));
    EXPECT_TRUE(shell.webPages.isEmpty()) << "only a left click on the picture is a click on the link";
    QTest::mouseClick(page, Qt::LeftButton, {}, link.center());
    EXPECT_EQ(QStringList{QStringLiteral("http://home.example")}, shell.webPages);
    EXPECT_EQ(Qt::PreventContextMenu, page->contextMenuPolicy());
}

TEST_F(BannerTest, WithoutThePictureTheStartPageIsTheStripColourOnly)
{
    Banner& strip = start();
    BannerStartPage* page = strip.startPage();
    EXPECT_FALSE(page->hasPicture());
    EXPECT_TRUE(page->pictureRect().isEmpty());
    const QImage shot = page->grab().toImage();
    // The first corner, a point in the middle and the last pixel of the 261 x 39 page.
    for (const QPoint at : {QPoint(0, 0), QPoint(130, 10), QPoint(260, 38)})
        EXPECT_EQ(QColor(0x40, 0x80, 0xFF), shot.pixelColor(at));
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(130, 10));
    EXPECT_TRUE(shell.webPages.isEmpty()) << "the empty link cannot be clicked";
}

TEST_F(BannerTest, ResizingThePanelRefitsThePage)
{
    copyPicture();
    Banner& strip = start();
    panel->resize(400, 43);
    // Only the width follows the panel: 400 - 2 = 398.
    EXPECT_EQ(QRect(1, 2, 398, 39), strip.startPage()->geometry());
    EXPECT_EQ(QRect(1, 2, 398, 39), strip.pageGeometry());
    const QRect link = strip.startPage()->pictureRect();
    EXPECT_EQ((398 - link.width()) / 2, link.left()) << "centred again";
}

TEST_F(BannerTest, OnlyTheShippedPictureHasADrawingInLines)
{
    copyPicture();
    EXPECT_TRUE(start().startPage()->hasSharpPicture());
    // The first banner has to be gone before its picture is replaced and another banner takes over
    // the same panel.
    banner.reset();
    // A picture of the maker's own in its place: shown as it is, at any scale.
    QImage own(240, 39, QImage::Format_RGB32);
    own.fill(Qt::green);
    std::filesystem::remove(app / "default.gif");
    // The format is named because the suffix would otherwise choose it. The result is PNG data in
    // a file called .gif.
    ASSERT_TRUE(own.save(QString::fromStdString((app / "default.gif").string()), "PNG")); // read by its content
    BannerStartPage* page = start().startPage();
    EXPECT_TRUE(page->hasPicture());
    EXPECT_FALSE(page->hasSharpPicture());
}

// Run again with QT_SCALE_FACTOR=2: the picture is drawn for the screen's
// pixels, not the 1x picture with every pixel doubled.
TEST_F(BannerTest, OnAScaledScreenThePictureIsSharp)
{
    copyPicture();
    BannerStartPage* page = start().startPage();
    if (page->devicePixelRatioF() < 2)
        GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
    const QImage shot = page->grab().toImage();
    ASSERT_EQ(2.0, shot.devicePixelRatio());
    const QRect link = page->pictureRect();
    // The name's lettering, in device pixels: count the 2 x 2 blocks whose
    // pixels differ (none do in a doubled picture).
    int blocks = 0, detailed = 0;
    // Logical rows 8 to 27 and columns 51 to 208 of the picture, doubled to device pixels.
    // Stepping by two keeps each block on one logical pixel, which gives 20 x 158 = 3160 blocks.
    for (int y = (link.top() + 8) * 2; y < (link.top() + 28) * 2; y += 2) {
        for (int x = (link.left() + 51) * 2; x < (link.left() + 209) * 2; x += 2) {
            const QRgb first = shot.pixel(x, y);
            ++blocks;
            if (shot.pixel(x + 1, y) != first || shot.pixel(x, y + 1) != first || shot.pixel(x + 1, y + 1) != first)
                ++detailed;
        }
    }
    // More than a fifth of the blocks must have detail: of 3160, at least 633.
    EXPECT_GT(detailed * 5, blocks) << detailed << " of " << blocks << " blocks have detail";
    // Device row 76 is logical row 38, the page's last.
    EXPECT_EQ(QColor(0x40, 0x80, 0xFF), shot.pixelColor(0, 76)) << "the strip's colour beside the picture";
}

TEST_F(BannerTest, TheFirstTickComesAfterThreeMinutes)
{
    Banner& strip = start();
    EXPECT_EQ(180000, strip.rotation().timerInterval());
    EXPECT_TRUE(strip.rotation().timerActive());
}

TEST_F(BannerTest, WithoutPagesTheWebEngineIsNeverLoaded)
{
    LoopbackHttpServer server;
    // The list arrives properly but has a section heading with nothing under it, so the fetch
    // succeeds and still yields no pages.
    server.route("/Ondalo/gg.inf", HttpReply::ok("[http://h/]\r\n"));
    Banner& strip = start(server.url(QString()));
    // Called by hand, since the timer would take three minutes. The wait below runs the event
    // loop, which the reply needs to get through, and its 20 seconds leave ample room beyond the
    // 2-second list time-out.
    strip.rotation().tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !strip.rotation().isFetching(); }, 20000));
    EXPECT_EQ(1, server.requests().size());
    EXPECT_EQ(nullptr, strip.browser());
    // A list without pages also stops the timer, so no further tick follows.
    EXPECT_FALSE(strip.rotation().timerActive());
    EXPECT_TRUE(strip.startPage()->isVisible());
    EXPECT_FALSE(std::filesystem::exists(app / "temp" / "gg.inf"));
    EXPECT_FALSE(webEngineMapped());
}
