// The window: layout per mode, server list, stored selection, clicks, closing.

#include "tests/updater/UpdaterWindowFixture.h"

#include "tests/support/NamedChild.h"
#include "tests/support/WaitFor.h"

#include "platform/Gb18030Codec.h"
#include "platform/InterfaceLanguage.h"
#include "updater/ServerListView.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The Chinese captions are byte literals, so they are decoded as UTF-8 explicitly before being
// compared with what the widgets return.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Joins both columns of a row with a bar, so that one comparison checks the number of rows, their
// order and their contents. A row with two empty columns comes out as "|", not as nothing.
QStringList rowTexts(const ServerListView* list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1);
    return rows;
}

} // namespace

TEST_F(UpdaterWindowTest, LayoutOfEachMode)
{
    // The mode word is matched with its case: "online" changes title and caption, while "Online"
    // gives the same window as no argument at all.
    const struct {
        QStringList arguments;
        const char* title;
        const char* startCaption;
        QRect startPlace;
        // The height is that of the panels shown: 130 for the servers plus 112 for the buttons
        // makes 242. Import mode hides the first, so 112 remain and the button panel moves up to y
        // = 0.
        int Height;
        bool serverListShown;
        QPoint panel1Place;
    } cases[] = {
        {{}, "云雀星智能升级程序", "升级(&U)", QRect(184, 77, 65, 22), 242, true, QPoint(0, 130)},
        {{QStringLiteral("online")}, "云雀星智能升级程序 - 在线更新电台数据", "更新(&U)", QRect(184, 77, 65, 22), 242, true, QPoint(0, 130)},
        {{QStringLiteral("Online")}, "云雀星智能升级程序", "升级(&U)", QRect(184, 77, 65, 22), 242, true, QPoint(0, 130)},
        {{QStringLiteral("import")}, "云雀星智能升级程序 - 用本地文件更新数据", "选择文件(&F)", QRect(280, 77, 65, 22), 112, false, QPoint(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        UpdaterWindow& form = make(c.arguments);
        EXPECT_EQ(text(c.title), form.windowTitle());
        EXPECT_EQ(QSize(369, c.Height), form.size());
        EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "not resizable";
        EXPECT_EQ(text(c.startCaption), named<QPushButton>(form, "startButton")->text());
        EXPECT_EQ(c.startPlace, named<QPushButton>(form, "startButton")->geometry());
        // isVisibleTo() tells whether the widget would show if the form did, so the check does not
        // depend on the form being on screen.
        EXPECT_EQ(c.serverListShown, named<QWidget>(form, "serverPanel")->isVisibleTo(&form));
        EXPECT_EQ(c.serverListShown, named<QPushButton>(form, "cancelButton")->isVisibleTo(&form));
        EXPECT_EQ(QRect(c.panel1Place, QSize(369, 112)), named<QWidget>(form, "buttonPanel")->geometry());

        // What every mode shares.
        EXPECT_EQ(QRect(0, 0, 369, 130), named<QWidget>(form, "serverPanel")->geometry());
        // The server widgets keep their captions and places in import mode too, where their panel
        // is merely hidden, so these checks need no condition on the mode.
        EXPECT_EQ(text("选择升级服务器(&S)"), named<QLabel>(form, "serverListLabel")->text());
        EXPECT_EQ(QPoint(17, 11), named<QLabel>(form, "serverListLabel")->pos());
        EXPECT_EQ(QRect(17, 28, 336, 99), named<ServerListView>(form, "serverList")->geometry());
        EXPECT_EQ(text("服务器"), named<ServerListView>(form, "serverList")->headerItem()->text(0));
        EXPECT_EQ(text("服务器网址"), named<ServerListView>(form, "serverList")->headerItem()->text(1));
        EXPECT_EQ(90, named<ServerListView>(form, "serverList")->header()->sectionSize(0));
        EXPECT_EQ(242, named<ServerListView>(form, "serverList")->header()->sectionSize(1));
        EXPECT_EQ(text("中止(&A)"), named<QPushButton>(form, "cancelButton")->text());
        // Import mode puts its start button at this same corner, (280, 77). The two do not collide
        // because the cancel button is hidden there.
        EXPECT_EQ(QRect(280, 77, 69, 22), named<QPushButton>(form, "cancelButton")->geometry());
        // The idle state: nothing to abort, ready to start. A job turns both around, and runJob()
        // has to bring this state back.
        EXPECT_FALSE(named<QPushButton>(form, "cancelButton")->isEnabled());
        EXPECT_TRUE(named<QPushButton>(form, "startButton")->isEnabled());
        EXPECT_EQ(QRect(16, 10, 338, 53), named<QFrame>(form, "statusPanel")->geometry());
        EXPECT_EQ(QPoint(12, 10), named<QLabel>(form, "statusLabel")->pos());
        EXPECT_EQ(QRect(11, 25, 317, 17), named<QProgressBar>(form, "progressBar")->geometry());
        EXPECT_EQ(0, named<QProgressBar>(form, "progressBar")->minimum());
        EXPECT_EQ(100, named<QProgressBar>(form, "progressBar")->maximum());
        EXPECT_TRUE(named<QLabel>(form, "statusLabel")->text().isEmpty());
        EXPECT_TRUE(named<QLabel>(form, "sizeLabel")->text().isEmpty());
        EXPECT_FALSE(form.aborted());
        EXPECT_TRUE(std::filesystem::is_directory(appFolder / "temp"));
    }
}

TEST_F(UpdaterWindowTest, ALongStatusTakesMoreLinesInEitherLanguageAndIsNeverCut)
{
    // Long and without a space, which makes the message that carries it hard to wrap.
    const QString folder = QStringLiteral("/home/someone/.local/share/ondalo/temp/docs");
    const struct {
        const char* source;
        QString argument; // for %1, or empty
        const char* size; // the transfer size beside it, or ""
    } cases[] = {
        {"获取升级信息失败，未能升级。", {}, ""},
        {"获取信息出错，更新数据失败！", {}, ""},
        {"本程序是为这台电脑的所有用户安装的，由系统的软件包管理器升级。", {}, ""},
        {"%1 是指向别处的链接，升级程序不跟随它，没有升级任何文件。", folder, ""},
        {"正在下载文件(%1)...", QStringLiteral("docs/a-rather-long-help-page-name.html"), "1.5 MB/12.5 MB"},
        {"用户中止", {}, ""},
    };
    // The language object lives for one pass of this loop and is created before the text is
    // translated and the window is made.
    for (const auto choice : {InterfaceLanguage::Choice::Chinese, InterfaceLanguage::Choice::English}) {
        const InterfaceLanguage language(choice);
        for (const auto& c : cases) {
            // The Chinese source text is itself the lookup key, and translate() returns it
            // unchanged where no translation is found.
            QString status = QCoreApplication::translate("UpdaterWindow", c.source);
            // arg() on a text without a placeholder prints a warning, so it is called just for the
            // message that has one.
            if (!c.argument.isEmpty())
                status = status.arg(c.argument);
            SCOPED_TRACE(status.toStdString());
            UpdaterWindow& form = show();
            auto* label = named<QLabel>(form, "statusLabel");
            auto* size = named<QLabel>(form, "sizeLabel");
            label->setText(status);
            size->setText(QString::fromUtf8(c.size));
            // Room for every line the text needs at the width it has, once
            // the layouts have run, as the event loop runs them.
            const auto needed = [&] {
                // The height of 10000 leaves the text unbounded downwards, so the result is what
                // it needs and not what the label grants. The label's width is read anew at each
                // call, since a layout pass may change it.
                return label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, status);
            };
            // The result of the wait is ignored on purpose: if time runs out, the expectations
            // below fail and print the actual sizes.
            waitFor([&] { return needed().height() <= label->height(); });
            // Wrapping cannot shorten a piece of text that has no place to break; such a piece
            // would show here as a width beyond the label's.
            EXPECT_LE(needed().width(), label->width());
            EXPECT_LE(needed().height(), label->height());
            // Inside the panel, above the bar, beside the size, above the buttons, in the window.
            auto* panel = named<QFrame>(form, "statusPanel");
            // Mapped into the panel's coordinates, because the rectangles it is compared with are
            // the panel's.
            const QRect labelPlace(label->mapTo(panel, QPoint()), label->size());
            EXPECT_TRUE(panel->contentsRect().contains(labelPlace));
            EXPECT_LE(labelPlace.bottom(), named<QProgressBar>(form, "progressBar")->geometry().top());
            if (*c.size) {
                EXPECT_FALSE(labelPlace.intersects(size->geometry()));
                EXPECT_LE(size->fontMetrics().horizontalAdvance(size->text()), size->width());
            }
            for (const char* button : {"startButton", "cancelButton"}) {
                auto* place = named<QPushButton>(form, button);
                // Both points are mapped to the form, as panel and button need not share a parent.
                // In the plain layout the panel ends at 10 + 53 = 63 and the buttons start at 77;
                // a taller status must keep them apart.
                EXPECT_LT(panel->mapTo(&form, QPoint(0, panel->height())).y(), place->mapTo(&form, QPoint()).y());
                EXPECT_TRUE(form.rect().contains(QRect(place->mapTo(&form, QPoint()), place->size()))) << button;
            }
        }
    }
}

TEST_F(UpdaterWindowTest, ServerRowsComeFromTheListFileWhenThereIsOne)
{
    const struct {
        const char* name;
        // No value means no file, which gives the one built-in server. An empty string means a
        // file without content, which gives no rows: the built-in server does not step in for it.
        std::optional<std::string> listFile;
        QStringList rows;
    } cases[] = {
        {"no list file", std::nullopt,
         {text("升级服务器|https://") + QString::fromUtf8(ONDALO_UPDATE_HOST) + QStringLiteral("/Ondalo/update/")}},
        {"three servers", gb(" 主站 ,http://a.example/ \r\n镜像 , http://b.example/\r\n\t备用,\thttp://c.example/\t\r\n"),
         {text("主站|http://a.example/"), text("镜像|http://b.example/"), text("备用|http://c.example/")}},
        {"blank line kept", gb("主站,http://a.example/\r\n\r\nhttp://c.example/"),
         {text("主站|http://a.example/"), QStringLiteral("|"), QStringLiteral("|http://c.example/")}},
        {"empty list file", std::string(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the previous case's file; remove() does not mind when there is none.
        std::filesystem::remove(appFolder / "slist.dat");
        if (c.listFile)
            writeServerList(*c.listFile);
        // The window is made after the file is in place, because its rows are compared straight
        // away, with no reload.
        EXPECT_EQ(c.rows, rowTexts(named<ServerListView>(make(), "serverList")));
    }
}

// A missing key selects row 0, but a stored number without a row selects nothing instead of
// falling back to it. With two servers the valid rows are 0 and 1, so "2" is the first one out of
// range.
TEST_F(UpdaterWindowTest, TheStoredRowIsSelectedWhenShown)
{
    const struct {
        const char* stored; // nullptr: no key
        QStringList arguments;
        int Row;
        const char* status;
        std::string baseUrl;
    } cases[] = {
        {nullptr, {}, 0, "http://a.example/", "http://a.example/"},
        {"1", {}, 1, "http://b.example/", "http://b.example/"},
        {"1", {QStringLiteral("online")}, 1, "http://b.example/", "http://b.example/"},
        {"5", {}, -1, "", ""},
        {"2", {}, -1, "", ""},
        {"-1", {}, -1, "", ""},
        {"1", {QStringLiteral("import")}, 1, "", ""}, // selected, but import mode uses no server
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        // Without this the stored index of one case could reach the next, and a case without a key
        // would not be one.
        std::filesystem::remove(appFolder / "Ondalo.ini");
        writeTwoServers();
        if (c.stored)
            writeSetting("SelectIndex", c.stored);
        UpdaterWindow& form = show(c.arguments);
        EXPECT_EQ(c.Row, named<ServerListView>(form, "serverList")->selectedRow());
        EXPECT_EQ(text(c.status), named<QLabel>(form, "statusLabel")->text());
        EXPECT_EQ(c.baseUrl, form.baseUrl());
    }
}

TEST_F(UpdaterWindowTest, ClickingEmptySpaceClearsTheServer)
{
    writeTwoServers();
    UpdaterWindow& form = show();
    // An item view takes its mouse events through the viewport, and visualItemRect() answers in
    // the viewport's coordinates, so clicks must go there and not to the list itself.
    QWidget* viewport = named<ServerListView>(form, "serverList")->viewport();

    // Four pixels above the lower edge, well below the two rows.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(100, viewport->height() - 4));
    EXPECT_EQ(-1, named<ServerListView>(form, "serverList")->selectedRow());
    EXPECT_EQ(text("请选择升级服务器"), named<QLabel>(form, "statusLabel")->text());
    // The address goes together with the selection, so no job can go on using the server chosen
    // before.
    EXPECT_EQ("", form.baseUrl());

    // Clearing is not final: picking a row afterwards brings back both the status text and the
    // address.
    const QRect second = named<ServerListView>(form, "serverList")->visualItemRect(named<ServerListView>(form, "serverList")->topLevelItem(1));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, second.center());
    EXPECT_EQ(1, named<ServerListView>(form, "serverList")->selectedRow());
    EXPECT_EQ(text("http://b.example/"), named<QLabel>(form, "statusLabel")->text());
    EXPECT_EQ("http://b.example/", form.baseUrl());
}

// Closing writes the index only when a row is selected. With none, the old value stays: a cleared
// selection leaves "1", and an out-of-range "5" is neither corrected nor erased.
TEST_F(UpdaterWindowTest, ClosingStoresTheSelectedRowOnly)
{
    const struct {
        const char* name;
        const char* stored;
        int click; // row to click; -1 empty space; -2 no click
        std::string after;
    } cases[] = {
        {"another row picked", "0", 1, "1"},
        {"stored row kept", "1", -2, "1"},
        {"selection cleared", "1", -1, "1"},
        {"stored row out of range", "5", -2, "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written again for each case, since closing the previous window may have
        // changed the stored index.
        writeTwoServers();
        writeSetting("SelectIndex", c.stored);
        UpdaterWindow& form = show();
        QWidget* viewport = named<ServerListView>(form, "serverList")->viewport();
        if (c.click >= 0)
            QTest::mouseClick(viewport, Qt::LeftButton, {}, named<ServerListView>(form, "serverList")->visualItemRect(named<ServerListView>(form, "serverList")->topLevelItem(c.click)).center());
        else if (c.click == -1)
            QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(100, viewport->height() - 4));
        // A spy records only what is emitted after its creation, so it has to exist before
        // close().
        QSignalSpy finished(&form, &UpdaterWindow::finished);
        EXPECT_TRUE(form.close());
        EXPECT_EQ(c.after, readSetting("SelectIndex"));
        EXPECT_EQ(1, finished.count()) << "no job runs: the program may end at once";
    }
    EXPECT_TRUE(dialogs.asked().empty()) << "no job ran: nothing to ask";
}

TEST_F(UpdaterWindowTest, AbortWithoutAJobDoesNothing)
{
    UpdaterWindow& form = show();
    // Called directly, because the cancel button is disabled while no job runs and a click on it
    // would never arrive.
    form.cancel();
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_FALSE(form.aborted());
    EXPECT_TRUE(named<QLabel>(form, "statusLabel")->text() != text("用户中止"));
}

TEST_F(UpdaterWindowTest, AnErrorEscapingAJobEndsItInTheErrorBox)
{
    UpdaterWindow& form = show();
    // runJob() catches what the job throws and returns only after the job has ended. Its result
    // says that the job ran, not that it succeeded, hence true here.
    const bool ran = form.runJob([&] {
        // The job switches the buttons itself and throws before switching them back, so the idle
        // state checked below can only come from runJob().
        named<QPushButton>(form, "startButton")->setEnabled(false);
        named<QPushButton>(form, "cancelButton")->setEnabled(true);
        throw std::runtime_error("写 /x/Ondalo.ini 失败");
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(form.jobRunning());
    EXPECT_TRUE(named<QPushButton>(form, "startButton")->isEnabled());
    EXPECT_FALSE(named<QPushButton>(form, "cancelButton")->isEnabled());
    // An assertion, because the lines below read the first entry and must not run on an empty
    // record.
    ASSERT_EQ(1u, dialogs.asked().size());
    // The box shows the exception's own text, decoded as UTF-8, with a full stop added.
    EXPECT_EQ(text("写 /x/Ondalo.ini 失败."), dialogs.asked()[0].text);
    EXPECT_EQ(text("云雀星智能升级程序"), dialogs.asked()[0].caption);
    EXPECT_EQ(MessageIcon::Error, dialogs.asked()[0].icon);
}
