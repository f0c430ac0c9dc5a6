// The banner with its web browser on a real display: a page from a loopback
// server shows on the strip's colour without margins, whatever it sets
// itself; its links go to the desktop's browser; nothing is written into the
// user's folders.

#include "player/services/banner/Banner.h"
#include "player/services/banner/BannerPanel.h"
#include "platform/http/HttpGetOnce.h"
#include "player/services/banner/BannerBrowser.h"
#include "player/services/banner/BannerRotation.h"
#include "player/services/banner/BannerStartPage.h"
#include "tests/platform/http/LoopbackHttpServer.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

extern const TempDir* userHome;

namespace {

const QByteArray Page =
    "<html><head><style>body{background:#00ff00;margin:30px}</style></head>"
    "<body style=\"background-color:#ff0000\" topmargin=\"40\">"
    "<a id=\"link\" href=\"http://away.example/offer.html\">offer</a>"
    "<span id=\"cn\">\xb9\xe3\xb8\xe6" // 广告 in GB18030, the page naming no character set
    "</span>"
    "<script>var keys=[];document.onkeydown=function(e){keys.push((e.ctrlKey?'C-':'')+(e.altKey?'A-':'')+e.key)};</script>"
    "<script>document.cookie='seen=1; max-age=99999';"
    "try{localStorage.setItem('seen','1')}catch(e){}</script></body></html>";

QVariant evaluate(QWebEnginePage* page, const QString& script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    waitFor([&] { return done; }, 10000);
    return result;
}

// What the engine wrote under folder, leaving out the shader caches that
// every OpenGL program of the desktop keeps (Qt's and the driver's).
std::vector<std::filesystem::path> webFilesUnder(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder);
         entry != std::filesystem::recursive_directory_iterator(); ++entry) {
        const std::string name = entry->path().filename().string();
        if (entry.depth() == 0 && (name.rfind("qtshadercache", 0) == 0 || name == "mesa_shader_cache")) {
            entry.disable_recursion_pending();
            continue;
        }
        files.push_back(entry->path());
    }
    return files;
}

} // namespace

TEST(BannerBrowser, ABannerPageShowsOnTheStripColourAndItsLinksGoToTheDesktop)
{
    if (qgetenv("ONDALO_TRAY_DISPLAY").isEmpty())
        GTEST_SKIP() << "the web engine needs ONDALO_TRAY_DISPLAY";

    LoopbackHttpServer server;
    server.route("/Ondalo/gg.inf",
                 HttpReply::ok("[" + server.url(QStringLiteral("/pages/")).toUtf8() + "]\r\nad.html=30\r\n"));
    server.route("/pages/ad.html", HttpReply::ok(Page));

    TempDir app;
    RecordingShell shell;
    QWidget window;
    window.resize(263, 100);
    auto* panel = new BannerPanel(&window);
    panel->setGeometry(0, 0, 263, 43);
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, QColor(0x40, 0x80, 0xFF));
    panel->setPalette(colours);
    window.show();

    Banner::Options options;

    options.get = &getOnce;
    options.adUrl = server.url(QString());
    options.homeUrl = QStringLiteral("http://home.example");
    options.browserModule = ONDALO_BROWSER_MODULE;
    Banner banner(panel, ApplicationFolders::portable(app.path()), shell, options);
    ASSERT_EQ(nullptr, banner.browser());

    banner.rotation().tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !banner.rotation().isFetching(); }, 20000));
    ASSERT_NE(nullptr, banner.browser()) << "the first page creates the browser";
    EXPECT_EQ(30000, banner.rotation().timerInterval());
    EXPECT_FALSE(std::filesystem::exists(app / "temp" / "gg.inf"));
    auto* view = qobject_cast<QWebEngineView*>(banner.browser()->widget());
    ASSERT_NE(nullptr, view);
    EXPECT_FALSE(banner.startPage()->isVisible());
    EXPECT_EQ(QRect(1, 2, 261, 39), view->geometry());
    panel->resize(300, 43);
    EXPECT_EQ(QRect(1, 2, 298, 39), view->geometry()) << "the browser is refitted too";

    QWebEnginePage* page = view->page();
    ASSERT_TRUE(waitFor([&] { return server.requestedPaths().contains("/pages/ad.html"); }, 20000));
    const QString computed = QStringLiteral(
        "(function(){var s=getComputedStyle(document.body);"
        "return s.backgroundColor+' '+s.marginTop+' '+s.marginLeft;})()");
    const QString forced = QStringLiteral("rgb(64, 128, 255) 0px 0px");
    EXPECT_TRUE(waitFor([&] { return evaluate(page, computed).toString() == forced; }, 20000))
        << evaluate(page, computed).toString().toStdString();

    // Drawn so too: the corner below the link is the strip's colour.
    const QColor strip(0x40, 0x80, 0xFF);
    EXPECT_TRUE(waitFor([&] { return view->grab().toImage().pixelColor(view->width() - 3, view->height() - 3) == strip; }, 20000))
        << view->grab().toImage().pixelColor(view->width() - 3, view->height() - 3).name().toStdString();

    EXPECT_EQ(QStringLiteral("广告"), evaluate(page, QStringLiteral("document.getElementById('cn').textContent")).toString());
    EXPECT_TRUE(page->isAudioMuted());
    EXPECT_FALSE(page->settings()->testAttribute(QWebEngineSettings::ShowScrollBars));
    EXPECT_TRUE(page->profile()->isOffTheRecord());
    EXPECT_EQ(Qt::PreventContextMenu, view->contextMenuPolicy());

    // Plain typing reaches the page; keys that would make the browser act do
    // not. The window is not activated: other tests share the display. The
    // page's view takes keys only once it is ready, later on a busy machine:
    // a plain key is typed until the page has it, then the others, then a
    // plain key again, which shows that the ones before it were handled.
    view->setFocus();
    QWidget* keys = view->focusProxy() ? view->focusProxy() : view;
    const QString typed = QStringLiteral("' '+keys.join(' ')+' '");
    ASSERT_TRUE(waitFor(
        [&] {
            QTest::keyClick(keys, Qt::Key_X);
            return evaluate(page, typed).toString().contains(QLatin1String(" x "));
        },
        20000));
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(keys, Qt::Key_F5);
    QTest::keyClick(keys, Qt::Key_Y);
    EXPECT_TRUE(waitFor([&] { return evaluate(page, typed).toString().contains(QLatin1String(" y ")); }, 10000));
    for (const char* shortcut : {" C-", " A-", " F5 "})
        EXPECT_FALSE(evaluate(page, typed).toString().contains(QLatin1String(shortcut)))
            << shortcut << evaluate(page, typed).toString().toStdString();
    EXPECT_EQ(QString(), evaluate(page, QStringLiteral("window.getSelection().toString()")).toString());

    evaluate(page, QStringLiteral("document.getElementById('link').click()"));
    EXPECT_TRUE(waitFor([&] { return !shell.webPages.isEmpty(); }, 10000));
    EXPECT_EQ(QStringList{QStringLiteral("http://away.example/offer.html")}, shell.webPages);
    EXPECT_EQ(server.url(QStringLiteral("/pages/ad.html")), page->url().toString()) << "the banner stays on its page";

    EXPECT_EQ(std::vector<std::filesystem::path>{}, webFilesUnder(userHome->path()))
        << "no cookie, cache or storage in the user's folders";
}
