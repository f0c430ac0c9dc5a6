/*
 * Tests how the main window starts, closes and ends a session, using the files in the application
 * folder. A typical test writes dttree.dat or Ondalo.ini, calls Start() to load them, changes the
 * window or the selection, closes it and reads the files back. Closing writes the settings first
 * and the tree second; a failed write raises an error box and then a question whether to leave
 * anyway. Dialogs gives the queued answers in that order and keeps what was asked, so Answer() has
 * to come before the step that opens a box.
 */
#include "PlayerFixture.h"
#include "AtomicReplace.h"
#include "NodeKind.h"
#include "StationTreeView.h"
#include "TreeShape.h"

#include <QApplication>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// In tree order the nodes are 0 全球电台, 1 中国大陆, 2 中国之声, 3 A/B, 4 欧洲 and 5 中国之声. The repeated name
// tests lookup by text, and A/B has a slash of its own, so only the first slash of a line may end
// the prefix.
const QString Catalogue = QStringLiteral(
    "2/全球电台\r\n"
    "\t0/中国大陆\r\n"
    "\t\t1/中国之声\r\n"
    "\t\t1/A/B\r\n"
    "\t0/欧洲\r\n"
    "\t\t1/中国之声\r\n");

class MainForm : public ::testing::Test, public PlayerFixture {
protected:
    QString SelectedText() const
    {
        return NodeText(Form->dtTree->selectedNode());
    }
    // The file is opened anew on each call to see what is on disk now. The default <absent> tells
    // a missing key from one stored empty, and the result is raw bytes, not decoded text.
    std::string Ini(const char* section, const char* key) const
    {
        return ProfileFile(AppPath("Ondalo.ini")).ReadString(section, key, "<absent>");
    }
};

} // namespace

TEST_F(MainForm, StartsWithTheBuiltInTreeWhenThereIsNoFile)
{
    TMainForm& form = Start();
    EXPECT_EQ(QStringLiteral("云雀星网络收音机"), form.windowTitle());
    ASSERT_EQ(1, form.Catalogue().topLevelCount());
    EXPECT_EQ(QStringLiteral("全球电台"), NodeText(form.Catalogue().firstNode()));
    EXPECT_EQ(nkTop, form.Catalogue().firstNode()->kind());
    // A tree of one node has no second node to preselect, so nothing is selected.
    EXPECT_EQ(QStringLiteral("<none>"), SelectedText());
    EXPECT_EQ(QRect(251, 84, 263, 464), QRect(form.pos(), form.size()));
    EXPECT_TRUE(form.playBtn->isEnabled());
    EXPECT_FALSE(form.stopBtn->isEnabled());
    EXPECT_EQ(255, form.mainTrackBar->value()) << "no output level kept yet: full";
    EXPECT_TRUE(form.infoLbl->text().isEmpty());
    EXPECT_TRUE(Dialogs.Asked().empty());
}

TEST_F(MainForm, TreeHasTheFocusWhenTheWindowOpens)
{
    TMainForm& form = Start();
    form.show();
    // A widget gets the application's focus only once its window is active, so the check waits for
    // that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.dtTree, QApplication::focusWidget());
}

TEST_F(MainForm, SelectionAtStartFollowsTreeSelect)
{
    struct Case {
        const char* what;
        QString treeSelect; // empty: no settings file
        QString selected;
        int selectedIndex;  // in tree order
    } cases[] = {
        {"no settings: the second node", QString(), QStringLiteral("中国大陆"), 1},
        {"a station by its exact text", QStringLiteral("A/B"), QStringLiteral("A/B"), 3},
        {"two nodes with that text: the first", QStringLiteral("中国之声"), QStringLiteral("中国之声"), 2},
        {"a node that is gone: the second stays", QStringLiteral("已删除"), QStringLiteral("中国大陆"), 1},
        {"the top node", QStringLiteral("全球电台"), QStringLiteral("全球电台"), 0},
    };
    for (const Case& c : cases) {
        WriteFile("dttree.dat", Catalogue);
        // The rounds share one folder, so the settings are removed to keep one case's TreeSelect
        // out of the next.
        std::filesystem::remove(AppPath("Ondalo.ini"));
        if (!c.treeSelect.isEmpty())
            WriteFile("Ondalo.ini", QStringLiteral("[other]\r\nTreeSelect=") + c.treeSelect + QStringLiteral("\r\n"));
        TMainForm& form = Start();
        EXPECT_EQ(c.selected, SelectedText()) << c.what;
        // Two nodes read 中国之声, so only the node itself shows that the first one, index 2, was
        // taken and not index 5.
        EXPECT_EQ(form.Catalogue().nodeAt(c.selectedIndex), form.dtTree->selectedNode()) << c.what;
    }
}

TEST_F(MainForm, LoadsNodeKindsFromTheirPrefixes)
{
    // x/ is not a known kind, yet it is cut off and the node becomes a group. Plain has no prefix,
    // keeps its whole text and is a group too.
    WriteFile("dttree.dat", QStringLiteral("2/全球电台\r\n\tx/abc\r\n\t\t1/S\r\n\tPlain\r\n"));
    TMainForm& form = Start();
    const auto nodes = NodesInOrder(form.Catalogue());
    ASSERT_EQ(4u, nodes.size());
    const std::pair<QString, int> expected[] = {
        {QStringLiteral("全球电台"), nkTop}, {QStringLiteral("abc"), nkGroup}, {QStringLiteral("S"), nkStation},
        {QStringLiteral("Plain"), nkGroup}};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(expected[i].first, NodeText(nodes[i]));
        EXPECT_EQ(expected[i].second, nodes[i]->kind());
    }
}

TEST_F(MainForm, GeometryComesBackNormalOrMaximised)
{
    WriteFile("Ondalo.ini", QStringLiteral("[mainForm]\r\nLeft=40\r\nTop=30\r\nWidth=300\r\nHeight=500\r\nmax=n\r\n"));
    {
        TMainForm& form = Start();
        EXPECT_EQ(QRect(40, 30, 300, 500), QRect(form.pos(), form.size()));
        EXPECT_FALSE(form.isMaximized());
        form.setWindowState(Qt::WindowMaximized);
        ASSERT_TRUE(form.close());
    }
    // Closed maximised: only max is written; the normal geometry stays.
    EXPECT_EQ("y", Ini("mainForm", "max"));
    EXPECT_EQ("300", Ini("mainForm", "Width"));
    {
        TMainForm& form = Start();
        EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
        // The normal state has to come back before the move and resize, as a maximised close
        // writes max alone and these numbers would not be stored.
        form.setWindowState(Qt::WindowNoState);
        form.move(50, 60);
        form.resize(280, 420);
        ASSERT_TRUE(form.close());
    }
    EXPECT_EQ("n", Ini("mainForm", "max"));
    EXPECT_EQ("50", Ini("mainForm", "Left"));
    EXPECT_EQ("60", Ini("mainForm", "Top"));
    EXPECT_EQ("280", Ini("mainForm", "Width"));
    EXPECT_EQ("420", Ini("mainForm", "Height"));
}

TEST_F(MainForm, ClosingWritesTheTreeWithSinglePrefixesEveryTime)
{
    WriteFile("dttree.dat", Catalogue);
    TMainForm& form = Start();
    form.dtTree->selectNode(form.Catalogue().nodeAt(3)); // A/B
    const QString expectedTree = Catalogue;
    // One save cannot show a prefix that leaks into the node text; a second would then write
    // 1/1/A/B. CloseMainWindow() therefore runs twice on the same form.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(form.CloseMainWindow());
        EXPECT_EQ(expectedTree, ReadFile("dttree.dat")) << "round " << round;
        EXPECT_EQ("A/B", Ini("other", "TreeSelect")) << "round " << round;
        EXPECT_EQ(QStringLiteral("A/B"), SelectedText());
    }
}

TEST_F(MainForm, ClosingWithNothingSelectedStoresAnEmptySelection)
{
    WriteFile("dttree.dat", Catalogue);
    TMainForm& form = Start();
    form.dtTree->selectNode(nullptr);
    ASSERT_TRUE(form.close());
    // An empty value, not <absent>: the key is written even without a selection, so an older
    // choice does not come back at the next start.
    EXPECT_EQ("", Ini("other", "TreeSelect"));
}

TEST_F(MainForm, ExitAsksAndClosesOnlyOnYes)
{
    WriteFile("dttree.dat", Catalogue);
    TMainForm& form = Start();
    form.show();
    Dialogs.Answer({MsgResult::No});
    form.nExitClick();
    ASSERT_EQ(1u, Dialogs.Asked().size());
    const AskedMessage& asked = Dialogs.Asked().front();
    EXPECT_EQ(QStringLiteral("真的要退出云雀星收音机吗？"), asked.Text);
    EXPECT_EQ(QStringLiteral("提示"), asked.Caption);
    EXPECT_EQ(MsgButtons::YesNo, asked.Buttons);
    EXPECT_EQ(MsgIcon::Question, asked.Icon);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(std::filesystem::exists(AppPath("Ondalo.ini"))) << "No must save nothing";

    Dialogs.Answer({MsgResult::Yes});
    form.nExitClick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ("n", Ini("mainForm", "max"));
}

TEST_F(MainForm, FailedTreeSaveShowsTheErrorAndNoKeepsTheWindowOpen)
{
    TMainForm& form = Start();
    form.show();
    // A folder where the tree file should be: it can be neither opened nor replaced.
    std::filesystem::create_directory(AppPath("dttree.dat"));
    Dialogs.Answer({MsgResult::Ok, MsgResult::No});
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(2u, Dialogs.Asked().size());
    const AskedMessage& error = Dialogs.Asked().front();
    EXPECT_EQ(QStringLiteral("不能创建文件 ") + QString::fromStdString(AppPath("dttree.dat").string())
                  + QStringLiteral("."),
              error.Text);
    EXPECT_EQ(QStringLiteral("云雀星网络收音机"), error.Caption);
    EXPECT_EQ(MsgIcon::Error, error.Icon);
    EXPECT_EQ(MsgButtons::Ok, error.Buttons);
    const AskedMessage& question = Dialogs.Asked().back();
    EXPECT_EQ(QStringLiteral("保存失败，仍要退出吗？"), question.Text);
    EXPECT_EQ(QStringLiteral("提示"), question.Caption);
    EXPECT_EQ(MsgButtons::YesNoDefaultNo, question.Buttons);
    EXPECT_EQ(MsgIcon::Question, question.Icon);
    EXPECT_EQ("n", Ini("mainForm", "max")) << "settings written before the failure stay";

    // A later close runs the sequence again.
    std::filesystem::remove(AppPath("dttree.dat"));
    EXPECT_TRUE(form.close());
    EXPECT_EQ(QStringLiteral("2/全球电台\r\n"), ReadFile("dttree.dat"));
}

TEST_F(MainForm, FailedSaveYesEndsTheProgramWritingNothingMore)
{
    WriteFile("dttree.dat", Catalogue);
    TMainForm& form = Start();
    form.show();
    form.Catalogue().load({}); // would be written as an empty tree after the settings
    QSignalSpy closed(&form, &TMainForm::Closed);
    // A folder where the settings file should be: the first write fails, as
    // every write does in a read-only application folder.
    std::filesystem::create_directory(AppPath("Ondalo.ini"));
    // Yes leaves without trying the rest. The settings come first, so their failure also keeps the
    // emptied tree from replacing dttree.dat.
    Dialogs.Answer({MsgResult::Ok, MsgResult::Yes});
    EXPECT_TRUE(form.close());
    EXPECT_EQ(1, closed.count());
    EXPECT_EQ(2u, Dialogs.Asked().size());
    EXPECT_EQ(Catalogue, ReadFile("dttree.dat")) << "nothing is written after the failure";
}

TEST_F(MainForm, CloseRequestsWhileTheQuestionIsOpenAskNothingMore)
{
    TMainForm& form = Start();
    form.show();
    std::filesystem::create_directory(AppPath("dttree.dat"));
    // While the error box is open another close request arrives, as the
    // updater sends them: it must not stack a second error box.
    int nested = 0;
    // The hook runs inside each question. The counter lets just the first one, the error box, send
    // the nested close. Were that close not ignored, more than two boxes would be recorded and the
    // two queued answers would not be enough.
    Dialogs.OnAsk([&form, &nested] {
        if (nested++ == 0)
            form.close();
    });
    Dialogs.Answer({MsgResult::Ok, MsgResult::No});
    EXPECT_FALSE(form.close());
    EXPECT_EQ(2u, Dialogs.Asked().size()) << Dialogs.AskedTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(form.isVisible());
}

TEST_F(MainForm, EndSessionSavesWhatTheUserAddedWithoutAsking)
{
    WriteFile("dttree.dat", Catalogue);
    TMainForm& form = Start();
    form.show();
    GroupForm->GroupEdit->setText(QStringLiteral("新组"));
    // Confirming the group form adds the group and selects it, which is why its name appears as
    // TreeSelect below.
    GroupForm->OkBtnClick();
    ASSERT_TRUE(form.EndSession());
    EXPECT_TRUE(ReadFile("dttree.dat").contains(QStringLiteral("0/新组\r\n")));
    // The settings file holds GB18030 bytes, so the value is decoded before it is compared with
    // UTF-8 text.
    EXPECT_EQ("新组", Gb18030Codec::ToUnicode(Ini("other", "TreeSelect")).toStdString());
    EXPECT_TRUE(Dialogs.Asked().empty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.EndSession()) << "a second end saves nothing more and asks nothing";
    EXPECT_TRUE(Dialogs.Asked().empty());
}

TEST_F(MainForm, EndSessionWithAFailedSaveReportsItAndAsksNothing)
{
    TMainForm& form = Start();
    std::filesystem::create_directory(AppPath("dttree.dat"));
    // The failure shows in the return value alone, whereas a normal close blocked by the same
    // folder raises two boxes.
    EXPECT_FALSE(form.EndSession());
    EXPECT_TRUE(Dialogs.Asked().empty()) << "a logout never waits for a box";
}

TEST_F(MainForm, UnreadableTreeIsKeptAsideAndStartUpGoesOn)
{
    // The third line has three tabs under a parent at level 1. A level can grow by one at a time,
    // so 3 is refused and reading stops with two nodes loaded; 欧洲 is dropped although its own line
    // is valid.
    const QString broken = QStringLiteral("2/全球电台\r\n\t0/中国大陆\r\n\t\t\t1/深\r\n\t0/欧洲\r\n");
    WriteFile("dttree.dat", broken);
    WriteFile("Ondalo.ini", QStringLiteral("[mainForm]\r\nLeft=10\r\nTop=20\r\n[other]\r\nTreeSelect=全球电台\r\n"));
    TMainForm& form = Start();

    ASSERT_EQ(1u, Dialogs.Asked().size());
    EXPECT_EQ(QStringLiteral("Invalid level (3) for item \"1/深\""), Dialogs.Asked().front().Text);
    EXPECT_EQ(2u, NodesInOrder(form.Catalogue()).size()) << "the nodes before the bad line stay";
    EXPECT_EQ(broken, Gb18030Codec::ToUnicode(ReadBytes(AppPath("dttree.dat.bad"))));
    EXPECT_EQ(QPoint(10, 20), form.pos()) << "later start-up steps still ran";
    EXPECT_EQ(QStringLiteral("全球电台"), SelectedText());

    // This close writes the two remaining nodes to dttree.dat, so the copy is then the last place
    // that holds the full text.
    ASSERT_TRUE(form.close());
    EXPECT_EQ(broken, Gb18030Codec::ToUnicode(ReadBytes(AppPath("dttree.dat.bad")))) << "the kept copy survives";
}

TEST_F(MainForm, TreeCutShortByANulIsKeptAsideNotWrittenBackShorter)
{
    const std::string tree = Gb18030Codec::FromUnicode(QStringLiteral("2/全球电台\r\n\t0/中国大陆\r\n"))
        + std::string("\t\t1/A\0\0", 7)
        + Gb18030Codec::FromUnicode(QStringLiteral("\r\n\t0/欧洲\r\n\t\t1/B\r\n"));
    WriteBytes(AppPath("dttree.dat"), tree);
    TMainForm& form = Start();

    ASSERT_EQ(1u, Dialogs.Asked().size());
    EXPECT_EQ(QStringLiteral("文件 ") + QString::fromStdString(AppPath("dttree.dat").string())
                  + QStringLiteral(" 第 3 行含有空字符，其后的电台列表未能读出."),
              Dialogs.Asked().front().Text);
    EXPECT_EQ(tree, ReadBytes(AppPath("dttree.dat.bad")));
    ASSERT_TRUE(form.close());
    EXPECT_EQ(tree, ReadBytes(AppPath("dttree.dat.bad"))) << "the whole catalogue survives the close";
}

TEST_F(MainForm, StartRemovesTheTemporaryFilesOfSavesThatWereCutShort)
{
    WriteFile("dttree.dat", Catalogue);
    std::filesystem::create_directory(AppPath("temp"));
    // Temporary names are the target's name, the marker and six more characters. Both the
    // application folder and temp are swept at start-up, and mine.txt, without the marker, must
    // stay.
    const std::string marker(SaveFileMarker);
    WriteBytes(AppPath("dttree.dat" + marker + "Ab12Cd"), "half");
    WriteBytes(App / "temp" / ("update" + marker + "Ab12Cd"), "half");
    WriteBytes(AppPath("mine.txt"), "user data");
    Start();
    EXPECT_FALSE(std::filesystem::exists(AppPath("dttree.dat" + marker + "Ab12Cd")));
    EXPECT_FALSE(std::filesystem::exists(App / "temp" / ("update" + marker + "Ab12Cd")));
    EXPECT_EQ("user data", ReadBytes(AppPath("mine.txt")));
    EXPECT_EQ(Catalogue, ReadFile("dttree.dat"));
}

TEST_F(MainForm, MinimisingWithoutANotificationAreaKeepsTheWindow)
{
    TMainForm& form = Start();
    form.show();
    form.setWindowState(Qt::WindowMinimized);
    // The state change is handled as an event; without this call the check could pass before the
    // window had a chance to hide.
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.isVisible()) << "the offscreen desktop has no tray to come back from";
}

TEST_F(MainForm, BytesThatDoNotDecodeAreWrittenBackUnchanged)
{
    // C8 AB is 全, but FF cannot start a GB18030 character. The loaded text must carry the odd
    // bytes in a form that saving turns back into the same FF 80, or a close would damage names
    // the user never edited.
    const std::string tree = "2/\xC8\xAB\r\n\t1/\xFF\x80odd\r\n";
    WriteBytes(AppPath("dttree.dat"), tree);
    TMainForm& form = Start();
    ASSERT_TRUE(form.close());
    EXPECT_EQ(tree, ReadBytes(AppPath("dttree.dat")));
}
