// The window: layout per mode, server list, stored selection, clicks, closing.

#include "UpdateFormFixture.h"

#include "Gb18030Codec.h"
#include "ServerListView.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// One "name|address" string for each row lets a whole list be compared in a single check, order
// and count included.
QStringList RowTexts(const ServerListView* list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1);
    return rows;
}

} // namespace

TEST_F(UpdateFormTest, LayoutOfEachMode)
{
    // The argument is matched with case: "Online" gives the plain upgrade window. Import mode
    // hides the 130-pixel server panel, so Panel1 moves from y = 130 to 0 and the height drops to
    // 242 - 130 = 112. Its start button takes the left edge, x = 280, of the hidden cancel button.
    const struct {
        QStringList Arguments;
        const char* Title;
        const char* StartCaption;
        QRect StartPlace;
        int Height;
        bool ServerListShown;
        QPoint Panel1Place;
    } cases[] = {
        {{}, "云雀星智能升级程序", "升级", QRect(184, 77, 65, 22), 242, true, QPoint(0, 130)},
        {{QStringLiteral("online")}, "云雀星智能升级程序 - 在线更新电台数据", "更新", QRect(184, 77, 65, 22), 242, true, QPoint(0, 130)},
        {{QStringLiteral("Online")}, "云雀星智能升级程序", "升级", QRect(184, 77, 65, 22), 242, true, QPoint(0, 130)},
        {{QStringLiteral("import")}, "云雀星智能升级程序 - 用本地文件更新数据", "选择文件", QRect(280, 77, 65, 22), 112, false, QPoint(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        // Make constructs without showing, so these checks cover what the constructor alone sets
        // up.
        TupdateForm& form = Make(c.Arguments);
        EXPECT_EQ(Text(c.Title), form.windowTitle());
        EXPECT_EQ(QSize(369, c.Height), form.size());
        EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "not resizable";
        EXPECT_EQ(Text(c.StartCaption), form.startBtn->text());
        EXPECT_EQ(c.StartPlace, form.startBtn->geometry());
        // isVisible() is false for the children of a window not yet shown; isVisibleTo(&form)
        // tells whether they would appear with it.
        EXPECT_EQ(c.ServerListShown, form.Panel2->isVisibleTo(&form));
        EXPECT_EQ(c.ServerListShown, form.cancelBtn->isVisibleTo(&form));
        EXPECT_EQ(QRect(c.Panel1Place, QSize(369, 112)), form.Panel1->geometry());

        // What every mode shares.
        EXPECT_EQ(QRect(0, 0, 369, 130), form.Panel2->geometry());
        EXPECT_EQ(Text("选择升级服务器"), form.Label1->text());
        EXPECT_EQ(QPoint(17, 11), form.Label1->pos());
        EXPECT_EQ(QRect(17, 28, 336, 99), form.ListView->geometry());
        EXPECT_EQ(Text("服务器"), form.ListView->headerItem()->text(0));
        EXPECT_EQ(Text("服务器网址"), form.ListView->headerItem()->text(1));
        EXPECT_EQ(90, form.ListView->header()->sectionSize(0));
        EXPECT_EQ(242, form.ListView->header()->sectionSize(1));
        EXPECT_EQ(Text("中止"), form.cancelBtn->text());
        EXPECT_EQ(QRect(280, 77, 69, 22), form.cancelBtn->geometry());
        EXPECT_FALSE(form.cancelBtn->isEnabled());
        EXPECT_TRUE(form.startBtn->isEnabled());
        EXPECT_EQ(QRect(16, 10, 338, 53), form.Panel3->geometry());
        EXPECT_EQ(QPoint(12, 10), form.nameLbl->pos());
        EXPECT_EQ(QRect(11, 25, 317, 17), form.ProgressBar1->geometry());
        EXPECT_EQ(0, form.ProgressBar1->minimum());
        EXPECT_EQ(100, form.ProgressBar1->maximum());
        EXPECT_TRUE(form.nameLbl->text().isEmpty());
        EXPECT_TRUE(form.posLbl->text().isEmpty());
        EXPECT_FALSE(form.Aborted());
        EXPECT_TRUE(std::filesystem::is_directory(App / "temp"));
    }
}

TEST_F(UpdateFormTest, ServerRowsComeFromTheListFileWhenThereIsOne)
{
    // An absent file and an empty one differ, hence the optional: the first gives one built-in
    // server, the second no rows. Spaces and tabs around both fields are dropped, a line without a
    // comma is an address with an empty name, a blank line between others keeps its row, and a
    // final line break adds none.
    const struct {
        const char* Name;
        std::optional<std::string> ListFile;
        QStringList Rows;
    } cases[] = {
        {"no list file", std::nullopt,
         {Text("升级服务器|https://") + QString::fromUtf8(ONDALO_UPDATE_HOST) + QStringLiteral("/Ondalo/update/")}},
        {"three servers", Gb(" 主站 ,http://a.example/ \r\n镜像 , http://b.example/\r\n\t备用,\thttp://c.example/\t\r\n"),
         {Text("主站|http://a.example/"), Text("镜像|http://b.example/"), Text("备用|http://c.example/")}},
        {"blank line kept", Gb("主站,http://a.example/\r\n\r\nhttp://c.example/"),
         {Text("主站|http://a.example/"), QStringLiteral("|"), QStringLiteral("|http://c.example/")}},
        {"empty list file", std::string(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The folder is shared by the cases, so the previous list has to go; remove() just returns
        // false when there is none.
        std::filesystem::remove(App / "slist.dat");
        if (c.ListFile)
            WriteServerList(*c.ListFile);
        EXPECT_EQ(c.Rows, RowTexts(Make().ListView));
    }
}

TEST_F(UpdateFormTest, TheStoredRowIsSelectedWhenShown)
{
    // With two servers the valid rows are 0 and 1. A missing key falls back to row 0, but a stored
    // value outside the range, such as 2 or -1, selects nothing and leaves the status and base
    // address empty.
    const struct {
        const char* Stored; // nullptr: no key
        QStringList Arguments;
        int Row;
        const char* Status;
        std::string BaseUrl;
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
        SCOPED_TRACE(c.Stored ? c.Stored : "absent");
        std::filesystem::remove(App / "Ondalo.ini");
        WriteTwoServers();
        if (c.Stored)
            WriteSetting("SelectIndex", c.Stored);
        TupdateForm& form = Show(c.Arguments);
        EXPECT_EQ(c.Row, form.ListView->SelectedRow());
        EXPECT_EQ(Text(c.Status), form.nameLbl->text());
        EXPECT_EQ(c.BaseUrl, form.BaseUrl());
    }
}

TEST_F(UpdateFormTest, ClickingEmptySpaceClearsTheServer)
{
    WriteTwoServers();
    TupdateForm& form = Show();
    QWidget* viewport = form.ListView->viewport();

    // Four pixels above the bottom of the viewport lies below the two rows. The click clears the
    // selection and puts a prompt in the status label, whereas an out-of-range stored row leaves
    // that label empty.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(100, viewport->height() - 4));
    EXPECT_EQ(-1, form.ListView->SelectedRow());
    EXPECT_EQ(Text("请选择升级服务器"), form.nameLbl->text());
    EXPECT_EQ("", form.BaseUrl());

    // visualItemRect uses viewport coordinates, so its centre can be passed unchanged to a click
    // on the viewport.
    const QRect second = form.ListView->visualItemRect(form.ListView->topLevelItem(1));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, second.center());
    EXPECT_EQ(1, form.ListView->SelectedRow());
    EXPECT_EQ(Text("http://b.example/"), form.nameLbl->text());
    EXPECT_EQ("http://b.example/", form.BaseUrl());
}

TEST_F(UpdateFormTest, ClosingStoresTheSelectedRowOnly)
{
    // Closing writes the index only while a row is selected. With no selection, whether after a
    // click beside the rows or because "5" matches none, the stored value stays as it was and is
    // not replaced by -1.
    const struct {
        const char* Name;
        const char* Stored;
        int Click; // row to click; -1 empty space; -2 no click
        std::string After;
    } cases[] = {
        {"another row picked", "0", 1, "1"},
        {"stored row kept", "1", -2, "1"},
        {"selection cleared", "1", -1, "1"},
        {"stored row out of range", "5", -2, "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteTwoServers();
        WriteSetting("SelectIndex", c.Stored);
        TupdateForm& form = Show();
        QWidget* viewport = form.ListView->viewport();
        if (c.Click >= 0)
            QTest::mouseClick(viewport, Qt::LeftButton, {}, form.ListView->visualItemRect(form.ListView->topLevelItem(c.Click)).center());
        else if (c.Click == -1)
            QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(100, viewport->height() - 4));
        QSignalSpy finished(&form, &TupdateForm::Finished);
        EXPECT_TRUE(form.close());
        EXPECT_EQ(c.After, ReadSetting("SelectIndex"));
        EXPECT_EQ(1, finished.count()) << "no job runs: the program may end at once";
    }
    EXPECT_TRUE(Dialogs.Asked().empty()) << "no job ran: nothing to ask";
}

TEST_F(UpdateFormTest, AbortWithoutAJobDoesNothing)
{
    TupdateForm& form = Show();
    // Called directly because the button is disabled while no job runs, and a simulated click on
    // it would be dropped.
    form.cancelBtnClick();
    EXPECT_TRUE(Dialogs.Asked().empty());
    EXPECT_FALSE(form.Aborted());
    EXPECT_TRUE(form.nameLbl->text() != Text("用户中止"));
}

TEST_F(UpdateFormTest, AnErrorEscapingAJobEndsItInTheErrorBox)
{
    TupdateForm& form = Show();
    // RunJob catches what the job throws and returns true all the same: the result says that the
    // job was run, not that it succeeded. The buttons changed in the job are put back, and the box
    // shows the exception's text with a full stop added.
    const bool ran = form.RunJob([&] {
        form.startBtn->setEnabled(false);
        form.cancelBtn->setEnabled(true);
        throw std::runtime_error("写 /x/Ondalo.ini 失败");
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(form.JobRunning());
    EXPECT_TRUE(form.startBtn->isEnabled());
    EXPECT_FALSE(form.cancelBtn->isEnabled());
    ASSERT_EQ(1u, Dialogs.Asked().size());
    EXPECT_EQ(Text("写 /x/Ondalo.ini 失败."), Dialogs.Asked()[0].Text);
    EXPECT_EQ(Text("云雀星智能升级程序"), Dialogs.Asked()[0].Caption);
    EXPECT_EQ(MsgIcon::Error, Dialogs.Asked()[0].Icon);
}
