/*
 * Runs the main window over data files written by the tests and checks its controls, its message
 * boxes and the files it leaves. Tree and settings files go in before start(), which reads them;
 * closing writes the settings first and the tree after them. Answers to message boxes are queued
 * before the call that asks, because that call returns only when its boxes are answered. A folder
 * put in a file's place makes a save fail on demand.
 */
#include "common/NodeKind.h"
#include "platform/AtomicReplace.h"
#include "player/StationTreeView.h"
#include "tests/player/PlayerFixture.h"
#include "tests/player/TreeShape.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// In tree order the nodes are 0 全球电台, 1 中国大陆, 2 中国之声, 3 A/B, 4 欧洲, 5 中国之声. The repeated name tests
// which of two equal texts is chosen. The slash in A/B tests that just the first slash of a line
// ends the prefix.
const QString MainWindowCatalogueTest = QStringLiteral(
    "2/全球电台\r\n"
    "\t0/中国大陆\r\n"
    "\t\t1/中国之声\r\n"
    "\t\t1/A/B\r\n"
    "\t0/欧洲\r\n"
    "\t\t1/中国之声\r\n");

class MainWindowTest : public ::testing::Test, public PlayerFixture {
protected:
    // Reads through mainWindow, so after another start() it tells the selection of the new window.
    QString selectedText() const
    {
        return nodeText(named<StationTreeView>(*mainWindow, "stationTree")->selectedNode());
    }
    std::string ini(const char* section, const char* key) const
    {
        // The file is opened anew for each call, so this shows what is on disk at that moment. The
        // default text keeps a missing key apart from a key stored empty.
        return ProfileFile(appPath("Ondalo.ini")).readString(section, key, "<absent>");
    }
};

} // namespace

TEST_F(MainWindowTest, StartsWithTheBuiltInTreeWhenThereIsNoFile)
{
    MainWindow& form = start();
    EXPECT_EQ(QStringLiteral("云雀星网络收音机"), form.windowTitle());
    ASSERT_EQ(1, form.catalogue().topLevelCount());
    EXPECT_EQ(QStringLiteral("全球电台"), nodeText(form.catalogue().firstNode()));
    EXPECT_EQ(TopKind, form.catalogue().firstNode()->kind());
    // Without a stored selection the second node is chosen, and the built-in tree has just one.
    EXPECT_EQ(QStringLiteral("<none>"), selectedText());
    EXPECT_EQ(QRect(251, 84, 263, 464), QRect(form.pos(), form.size()));
    EXPECT_TRUE(named<QToolButton>(form, "playButton")->isEnabled());
    EXPECT_FALSE(named<QToolButton>(form, "stopButton")->isEnabled());
    EXPECT_EQ(255, named<QSlider>(form, "volumeSlider")->value()) << "no output level kept yet: full";
    EXPECT_TRUE(named<QLabel>(form, "stateLabel")->text().isEmpty());
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(MainWindowTest, TreeHasTheFocusWhenTheWindowOpens)
{
    MainWindow& form = start();
    form.show();
    // Qt reports no focus widget until one of the program's windows is active, so the focus can't
    // be checked right after show().
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(named<StationTreeView>(form, "stationTree"), QApplication::focusWidget());
}

TEST_F(MainWindowTest, SelectionAtStartFollowsTreeSelect)
{
    // Each row is one start of the window. An unknown or missing name falls back to the second
    // node, not to the first and not to none.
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
        writeFile("dttree.dat", MainWindowCatalogueTest);
        // Both files are set up again in each round, so no row depends on what an earlier window
        // stored.
        std::filesystem::remove(appPath("Ondalo.ini"));
        if (!c.treeSelect.isEmpty())
            writeFile("Ondalo.ini", QStringLiteral("[other]\r\nTreeSelect=") + c.treeSelect + QStringLiteral("\r\n"));
        MainWindow& form = start();
        EXPECT_EQ(c.selected, selectedText()) << c.what;
        // The text can't tell node 2 from node 5, as both are 中国之声. Comparing the node itself
        // shows that the first one was taken.
        EXPECT_EQ(form.catalogue().nodeAt(c.selectedIndex), named<StationTreeView>(form, "stationTree")->selectedNode()) << c.what;
    }
}

TEST_F(MainWindowTest, LoadsNodeKindsFromTheirPrefixes)
{
    // Two lines have no known kind: "x/abc" loses its prefix and becomes a group, and "Plain" has
    // no prefix, keeps its whole text and becomes a group as well.
    writeFile("dttree.dat", QStringLiteral("2/全球电台\r\n\tx/abc\r\n\t\t1/S\r\n\tPlain\r\n"));
    MainWindow& form = start();
    const auto nodes = nodesInOrder(form.catalogue());
    // Stops a longer tree from running past the four expected entries below.
    ASSERT_EQ(4u, nodes.size());
    const std::pair<QString, int> expected[] = {
        {QStringLiteral("全球电台"), TopKind}, {QStringLiteral("abc"), GroupKind}, {QStringLiteral("S"), StationKind},
        {QStringLiteral("Plain"), GroupKind}};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(expected[i].first, nodeText(nodes[i]));
        EXPECT_EQ(expected[i].second, nodes[i]->kind());
    }
}

TEST_F(MainWindowTest, GeometryComesBackNormalOrMaximised)
{
    // The test starts the window twice over one settings file: normal and closed maximised, then
    // maximised and closed normal. The second half relies on the sizes that the first close left
    // alone.
    writeFile("Ondalo.ini", QStringLiteral("[mainForm]\r\nLeft=40\r\nTop=30\r\nWidth=300\r\nHeight=500\r\nmax=n\r\n"));
    {
        MainWindow& form = start();
        EXPECT_EQ(QRect(40, 30, 300, 500), QRect(form.pos(), form.size()));
        EXPECT_FALSE(form.isMaximized());
        form.setWindowState(Qt::WindowMaximized);
        ASSERT_TRUE(form.close());
    }
    // Closed maximised: only max is written; the normal geometry stays.
    EXPECT_EQ("y", ini("mainForm", "max"));
    EXPECT_EQ("300", ini("mainForm", "Width"));
    {
        MainWindow& form = start();
        EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
        form.show();
        form.setWindowState(Qt::WindowNoState);
        // The 300 by 500 comes from the settings file, because this window was started maximised
        // and never had a normal size of its own.
        EXPECT_EQ(QSize(300, 500), form.size()) << "un-maximised: the size the user had";
        form.move(50, 60);
        form.resize(280, 420);
        ASSERT_TRUE(form.close());
    }
    EXPECT_EQ("n", ini("mainForm", "max"));
    EXPECT_EQ("50", ini("mainForm", "Left"));
    EXPECT_EQ("60", ini("mainForm", "Top"));
    EXPECT_EQ("280", ini("mainForm", "Width"));
    EXPECT_EQ("420", ini("mainForm", "Height"));
}

TEST_F(MainWindowTest, ClosingWritesTheTreeWithSinglePrefixesEveryTime)
{
    writeFile("dttree.dat", MainWindowCatalogueTest);
    MainWindow& form = start();
    named<StationTreeView>(form, "stationTree")->selectNode(form.catalogue().nodeAt(3)); // A/B
    const QString expectedTree = MainWindowCatalogueTest;
    // Saving twice without a new start shows whether writing changes the tree in memory. If the
    // prefix were added to the node's text, the second round would write 1/1/A/B.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(form.saveOnClose());
        EXPECT_EQ(expectedTree, readFile("dttree.dat")) << "round " << round;
        EXPECT_EQ("A/B", ini("other", "TreeSelect")) << "round " << round;
        EXPECT_EQ(QStringLiteral("A/B"), selectedText());
    }
}

TEST_F(MainWindowTest, ClosingWithNothingSelectedStoresAnEmptySelection)
{
    writeFile("dttree.dat", MainWindowCatalogueTest);
    MainWindow& form = start();
    named<StationTreeView>(form, "stationTree")->selectNode(nullptr);
    ASSERT_TRUE(form.close());
    // The key is written with an empty value. A missing key would read as "<absent>" and fail
    // here.
    EXPECT_EQ("", ini("other", "TreeSelect"));
}

TEST_F(MainWindowTest, ExitAsksAndClosesOnlyOnYes)
{
    writeFile("dttree.dat", MainWindowCatalogueTest);
    MainWindow& form = start();
    form.show();
    dialogs.answer({MessageResult::No});
    form.confirmExit();
    ASSERT_EQ(1u, dialogs.asked().size());
    const AskedMessage& asked = dialogs.asked().front();
    EXPECT_EQ(QStringLiteral("真的要退出云雀星网络收音机吗？"), asked.text) << "the program by its one name";
    EXPECT_EQ(QStringLiteral("提示"), asked.caption);
    EXPECT_EQ(MessageButtons::YesNo, asked.buttons);
    EXPECT_EQ(MessageIcon::Question, asked.icon);
    EXPECT_TRUE(form.isVisible());
    // start() has not created a settings file either, so its absence shows that the refused exit
    // wrote nothing.
    EXPECT_FALSE(std::filesystem::exists(appPath("Ondalo.ini"))) << "No must save nothing";

    dialogs.answer({MessageResult::Yes});
    form.confirmExit();
    EXPECT_FALSE(form.isVisible());
    // Settings are on disk after Yes, so leaving through the question goes through the same saving
    // as closing the window.
    EXPECT_EQ("n", ini("mainForm", "max"));
}

TEST_F(MainWindowTest, FailedTreeSaveShowsTheErrorAndNoKeepsTheWindowOpen)
{
    MainWindow& form = start();
    form.show();
    // A folder where the tree file should be: it can be neither opened nor replaced.
    std::filesystem::create_directory(appPath("dttree.dat"));
    // Answers are used in the order the boxes appear: Ok for the error, then No for the question
    // whether to leave anyway.
    dialogs.answer({MessageResult::Ok, MessageResult::No});
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(2u, dialogs.asked().size());
    const AskedMessage& error = dialogs.asked().front();
    EXPECT_EQ(QStringLiteral("文件 ") + QString::fromStdString(appPath("dttree.dat").string())
                  + QStringLiteral(" 是文件夹，不是普通文件，程序不读取也不替换它."),
              error.text);
    EXPECT_EQ(QStringLiteral("云雀星网络收音机"), error.caption);
    EXPECT_EQ(MessageIcon::Error, error.icon);
    EXPECT_EQ(MessageButtons::Ok, error.buttons);
    const AskedMessage& question = dialogs.asked().back();
    EXPECT_EQ(QStringLiteral("保存失败，仍要退出吗？"), question.text);
    EXPECT_EQ(QStringLiteral("提示"), question.caption);
    // No is the default button, so pressing Enter without reading does not throw away the unsaved
    // tree.
    EXPECT_EQ(MessageButtons::YesNoDefaultNo, question.buttons);
    EXPECT_EQ(MessageIcon::Question, question.icon);
    EXPECT_EQ("n", ini("mainForm", "max")) << "settings written before the failure stay";

    // A later close runs the sequence again.
    std::filesystem::remove(appPath("dttree.dat"));
    // No answers are left in the queue and none are needed: with the folder gone, the save
    // succeeds and nothing is asked.
    EXPECT_TRUE(form.close());
    EXPECT_EQ(QStringLiteral("2/全球电台\r\n"), readFile("dttree.dat"));
}

TEST_F(MainWindowTest, FailedSaveYesEndsTheProgramWritingNothingMore)
{
    writeFile("dttree.dat", MainWindowCatalogueTest);
    MainWindow& form = start();
    form.show();
    // With the tree unchanged, a write after the failure would put back the same bytes and go
    // unnoticed. Emptied in memory, it would replace the file with something visibly different.
    form.catalogue().load({}); // would be written as an empty tree after the settings
    QSignalSpy closed(&form, &MainWindow::closed);
    // A folder where the settings file should be: the first write fails, as
    // every write does in a read-only application folder.
    std::filesystem::create_directory(appPath("Ondalo.ini"));
    dialogs.answer({MessageResult::Ok, MessageResult::Yes});
    EXPECT_TRUE(form.close());
    EXPECT_EQ(1, closed.count());
    EXPECT_EQ(2u, dialogs.asked().size());
    EXPECT_EQ(MainWindowCatalogueTest, readFile("dttree.dat")) << "nothing is written after the failure";
}

TEST_F(MainWindowTest, CloseRequestsWhileTheQuestionIsOpenAskNothingMore)
{
    MainWindow& form = start();
    form.show();
    std::filesystem::create_directory(appPath("dttree.dat"));
    // While the error box is open another close request arrives, as the
    // updater sends them: it must not stack a second error box.
    int nested = 0;
    // The function runs each time a box is open. The counter lets just the first box send the
    // extra close request; without it the question would send one too.
    dialogs.onAsk([&form, &nested] {
        if (nested++ == 0)
            form.close();
    });
    dialogs.answer({MessageResult::Ok, MessageResult::No});
    EXPECT_FALSE(form.close());
    // One error and one question, as in a single close. A nested request that ran the sequence
    // again would add boxes of its own.
    EXPECT_EQ(2u, dialogs.asked().size()) << dialogs.askedTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(form.isVisible());
}

TEST_F(MainWindowTest, EndSessionSavesWhatTheUserAddedWithoutAsking)
{
    writeFile("dttree.dat", MainWindowCatalogueTest);
    MainWindow& form = start();
    form.show();
    // Accepting the name adds the group and selects it, which gives the session both a tree change
    // and a selection to save.
    named<QLineEdit>(*groupDialog, "nameEdit")->setText(QStringLiteral("新组"));
    groupDialog->acceptName();
    ASSERT_TRUE(form.endSession());
    // The text is searched for without its leading tabs, so the check doesn't depend on how deep
    // the new group was put.
    EXPECT_TRUE(readFile("dttree.dat").contains(QStringLiteral("0/新组\r\n")));
    EXPECT_EQ("新组", Gb18030Codec::toUnicode(ini("other", "TreeSelect")).toStdString());
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.endSession()) << "a second end saves nothing more and asks nothing";
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(MainWindowTest, EndSessionWithAFailedSaveReportsItAndAsksNothing)
{
    MainWindow& form = start();
    std::filesystem::create_directory(appPath("dttree.dat"));
    // The return value is the one report of the failure. The same folder in the tree file's place
    // brings up two boxes when the window is closed by hand.
    EXPECT_FALSE(form.endSession());
    EXPECT_TRUE(dialogs.asked().empty()) << "a logout never waits for a box";
}

TEST_F(MainWindowTest, UnreadableTreeIsKeptAsideAndStartUpGoesOn)
{
    // The third line has three tabs under a line with one, so it skips a level. A child of 中国大陆
    // would have two.
    const QString broken = QStringLiteral("2/全球电台\r\n\t0/中国大陆\r\n\t\t\t1/深\r\n\t0/欧洲\r\n");
    writeFile("dttree.dat", broken);
    writeFile("Ondalo.ini", QStringLiteral("[mainForm]\r\nLeft=10\r\nTop=20\r\n[other]\r\nTreeSelect=全球电台\r\n"));
    MainWindow& form = start();

    ASSERT_EQ(1u, dialogs.asked().size());
    EXPECT_EQ(QStringLiteral("Invalid level (3) for item \"1/深\""), dialogs.asked().front().text);
    // Loading stops at the bad line: 全球电台 and 中国大陆 are kept, while 欧洲 is not read although its own
    // line is in order.
    EXPECT_EQ(2u, nodesInOrder(form.catalogue()).size()) << "the nodes before the bad line stay";
    EXPECT_EQ(broken, Gb18030Codec::toUnicode(readBytes(appPath("dttree.dat.bad"))));
    EXPECT_EQ(QPoint(10, 20), form.pos()) << "later start-up steps still ran";
    EXPECT_EQ(QStringLiteral("全球电台"), selectedText());

    // This close saves the two-node tree over dttree.dat. From then on the complete list exists
    // only in the copy, which must not be overwritten.
    ASSERT_TRUE(form.close());
    EXPECT_EQ(broken, Gb18030Codec::toUnicode(readBytes(appPath("dttree.dat.bad")))) << "the kept copy survives";
}

TEST_F(MainWindowTest, TreeCutShortByANulIsKeptAsideNotWrittenBackShorter)
{
    const std::string tree = Gb18030Codec::fromUnicode(QStringLiteral("2/全球电台\r\n\t0/中国大陆\r\n"))
        + std::string("\t\t1/A\0\0", 7)
        + Gb18030Codec::fromUnicode(QStringLiteral("\r\n\t0/欧洲\r\n\t\t1/B\r\n"));
    writeBytes(appPath("dttree.dat"), tree);
    MainWindow& form = start();

    ASSERT_EQ(1u, dialogs.asked().size());
    EXPECT_EQ(QStringLiteral("文件 ") + QString::fromStdString(appPath("dttree.dat").string())
                  + QStringLiteral(" 第 3 行含有空字符，其后的电台列表未能读出。原文件已另存为 ")
                  + QString::fromStdString(appPath("dttree.dat.bad").string()) + QStringLiteral("."),
              dialogs.asked().front().text);
    // The copy has the bytes after the NUL as well, which the loaded tree lacks.
    EXPECT_EQ(tree, readBytes(appPath("dttree.dat.bad")));
    ASSERT_TRUE(form.close());
    EXPECT_EQ(tree, readBytes(appPath("dttree.dat.bad"))) << "the whole catalogue survives the close";
}

TEST_F(MainWindowTest, EveryControlCanBeFoundByItsName)
{
    MainWindow& form = start();
    // Tests reach controls through these names, so a renamed one is reported here by name. A
    // failed lookup throws, and the loop goes on to the rest.
    const char* const windowNames[] = {
        "bannerPanel", "stationTree", "controlBar", "volumeSlider", "stopButton", "playButton", "statusPanel",
        "stateLabel", "positionLabel", "bitRateLabel", "statusBar", "tray", "fileMenu", "openUrlAction",
        "exitAction", "systemMenu", "helpMenu", "treeMenu", "trayMenu", "stationMenu", "programmeGuideAction",
        "addStationAction", "editStationAction", "addGroupAction", "deleteAction", "expandAllAction",
        "collapseAllAction", "systemAddStationAction", "upgradeAction", "onlineUpdateAction", "importAction"};
    for (const char* name : windowNames)
        EXPECT_NO_THROW(named<QObject>(form, name)) << name;
    const char* const editorNames[] = {"nameEdit", "playUrlEdit", "programmeGuideEdit", "playTypeGroup",
                                       "addButton", "modifyButton", "clearButton"};
    for (const char* name : editorNames)
        EXPECT_NO_THROW(named<QObject>(*stationEditor, name)) << name;
    // nameEdit exists in the station editor as well. The same name works for both because each
    // lookup starts from its own window.
    for (const char* name : {"nameEdit", "okButton", "cancelButton"})
        EXPECT_NO_THROW(named<QObject>(*groupDialog, name)) << name;
}

TEST_F(MainWindowTest, StartInstallsAWaitingUpdaterAndTheSystemMenuStartsIt)
{
    // An updater waiting in temp replaces the one beside the program at start-up, and its version
    // moves from the [update] section to [Ver].
    std::filesystem::create_directory(appPath("temp"));
    writeBytes(appPath("update"), "old");
    writeBytes(appFolder / "temp" / "update", "new");
    writeFile("Ondalo.ini", QStringLiteral("[update]\r\nupdate=1.5\r\n"));
    MainWindow& form = start();
    EXPECT_EQ("new", readBytes(appPath("update")));
    EXPECT_EQ("1.5", ini("Ver", "update"));

    const QString program = QString::fromStdString(appPath("update").string());
    // The shell records each command line instead of running it. The upgrade passes no word after
    // the program, which leaves a trailing space in the line.
    const std::pair<const char*, QString> commands[] = {
        {"upgradeAction", program + QStringLiteral(" ")},
        {"onlineUpdateAction", program + QStringLiteral(" online")},
        {"importAction", program + QStringLiteral(" import")},
    };
    for (const auto& [action, started] : commands) {
        named<QAction>(form, action)->trigger();
        EXPECT_EQ(started, shell.programs.back()) << action;
    }
    EXPECT_EQ(3, shell.programs.size());
}

TEST_F(MainWindowTest, StartRemovesTheTemporaryFilesOfSavesThatWereCutShort)
{
    writeFile("dttree.dat", MainWindowCatalogueTest);
    std::filesystem::create_directory(appPath("temp"));
    const std::string marker(SaveFileMarker);
    // A temporary file is named after its target, then the marker, then some characters of its
    // own. One is put in each of the two folders that start-up has to clean.
    writeBytes(appPath("dttree.dat" + marker + "Ab12Cd"), "half");
    writeBytes(appFolder / "temp" / ("update" + marker + "Ab12Cd"), "half");
    // A file without the marker belongs to the user and has to survive the cleaning.
    writeBytes(appPath("mine.txt"), "user data");
    start();
    EXPECT_FALSE(std::filesystem::exists(appPath("dttree.dat" + marker + "Ab12Cd")));
    EXPECT_FALSE(std::filesystem::exists(appFolder / "temp" / ("update" + marker + "Ab12Cd")));
    EXPECT_EQ("user data", readBytes(appPath("mine.txt")));
    EXPECT_EQ(MainWindowCatalogueTest, readFile("dttree.dat"));
}

TEST_F(MainWindowTest, MinimisingWithoutANotificationAreaKeepsTheWindow)
{
    MainWindow& form = start();
    form.show();
    form.setWindowState(Qt::WindowMinimized);
    // Lets a hide that was queued by the state change take effect before the window is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.isVisible()) << "the offscreen desktop has no tray to come back from";
}

TEST_F(MainWindowTest, BytesThatDoNotDecodeAreWrittenBackUnchanged)
{
    // No GB18030 character begins with 0xFF, so this name can't be turned into text and back by
    // plain decoding. The tree must still be saved with the same bytes, or a mere start and close
    // would damage it.
    const std::string tree = "2/\xC8\xAB\r\n\t1/\xFF\x80odd\r\n";
    writeBytes(appPath("dttree.dat"), tree);
    MainWindow& form = start();
    ASSERT_TRUE(form.close());
    EXPECT_EQ(tree, readBytes(appPath("dttree.dat")));
}
