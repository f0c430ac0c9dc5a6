/*
 * Drives the main window, the station editor and the group dialog over one small catalogue, and
 * checks the tree, the record file and the menus against each other. SetUp writes two files:
 * dttree.dat holds the nodes and dtlb.dat the records. The station's name is what ties them, so a
 * node may have no record and a record may outlive its node. A test calls start() to bring up the
 * player on these files, acts on its windows, then compares the tree's shape and the stored
 * records. The open editor holds the record file, so it has to be closed before the records are
 * read back.
 */
#include "common/NodeKind.h"
#include "platform/FileErrors.h"
#include "player/playback/NowPlaying.h"
#include "player/StationTreeView.h"
#include "tests/player/PlayerFixture.h"
#include "tests/player/TreeShape.h"
#include "tests/support/WaitFor.h"

#include <QAction>
#include <QButtonGroup>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Nodes, records and lookups carry names as GB18030 bytes, while the widgets hold QString. ASCII
// names such as "Jazz" have the same bytes in both, which is why tests pass those as plain
// literals.
std::string bytes(const QString& text)
{
    return Gb18030Codec::fromUnicode(text);
}

// Only the name is converted; url and guide go in as they are, so keep them ASCII.
StationRecord record(const QString& name, const char* url, int type = 0, const char* guide = "")
{
    return {bytes(name), url, type, guide};
}

class MainWindowCatalogueTest : public ::testing::Test, public PlayerFixture {
protected:
    void SetUp() override
    {
        // The tabs give the depth, and this loads as 全球电台[新闻[中国之声 无记录台] 音乐[R&B Jazz]] 孤立组[外面].
        // There are two roots on purpose, and 无记录台 and 外面 get no record below.
        writeFile("dttree.dat", QStringLiteral("2/全球电台\r\n\t0/新闻\r\n\t\t1/中国之声\r\n\t\t1/无记录台\r\n"
                                               "\t0/音乐\r\n\t\t1/R&B\r\n\t\t1/Jazz\r\n0/孤立组\r\n\t1/外面\r\n"));
        // Tests rely on this order: record 0 is 中国之声, 1 is R&B and 2 is Jazz. The file is closed
        // when SetUp returns, before the player needs it.
        StationRecordFile records(appPath("dtlb.dat"), StationRecordFile::Mode::Create);
        records.appendRecord(record(QStringLiteral("中国之声"), "http://cnr/zgzs.m3u8", 0, "http://cnr/guide"));
        records.appendRecord(record(QStringLiteral("R&B"), "http://rnb/stream.mp3", 2, "http://rnb/"));
        records.appendRecord(record(QStringLiteral("Jazz"), "http://jazz/a.pls", 1, "http://jazz/list"));
    }

    // Opens the file anew for each call, so the result is what reached the disk and not what the
    // player remembers. Close the editor first.
    std::vector<StationRecord> storedRecords() const
    {
        std::vector<StationRecord> all;
        StationRecordFile records(appPath("dtlb.dat"), StationRecordFile::Mode::ReadOnly);
        for (std::int64_t i = 0; i < records.recordCount(); ++i) {
            StationRecord rec;
            records.readRecordAt(i, rec);
            all.push_back(rec);
        }
        return all;
    }

    // A station menu's items as the user sees them when it opens.
    static QList<QAction*> openMenu(QMenu* menu)
    {
        // The signal is sent by hand so that the menu fills itself without popping up. A submenu
        // needs its own call, hence the nested openMenu calls in the tests.
        Q_EMIT menu->aboutToShow();
        return menu->actions();
    }
    void selectNode(const QString& text) { named<StationTreeView>(*mainWindow, "stationTree")->selectNode(findNode(mainWindow->catalogue(), text)); }
    QString shape() const { return treeShape(mainWindow->catalogue()); }

    // The editor as the user sees it after opening it in a mode.
    StationEditorDialog& openEditor(StationEditorDialog::Mode mode)
    {
        // Opens the record file and fills the fields without showing the dialog; tests that send
        // keys call show() themselves. Follow it with closeRecordFile() before reading the
        // records.
        stationEditor->openRecordFile(mode);
        return *stationEditor;
    }
    // The play type doubles as the button's id in the group, so type 2 checks button 2 and is
    // stored as 2.
    void type(StationEditorDialog& editor, const QString& name, const QString& url, const QString& guide, int type)
    {
        named<QLineEdit>(editor, "nameEdit")->setText(name);
        named<QLineEdit>(editor, "playUrlEdit")->setText(url);
        named<QLineEdit>(editor, "programmeGuideEdit")->setText(guide);
        named<QButtonGroup>(editor, "playTypeGroup")->button(type)->setChecked(true);
    }
};

} // namespace

TEST_F(MainWindowCatalogueTest, LookupRefreshesTheCurrentRecordOnlyWhenFound)
{
    MainWindow& form = start();
    EXPECT_EQ("http://rnb/stream.mp3", form.nowPlaying().lookupStation("R&B"));
    EXPECT_TRUE(form.nowPlaying().playStation("R&B"));
    EXPECT_EQ("R&B", form.nowPlaying().station().name);
    EXPECT_EQ(2, form.nowPlaying().station().playType);
    // 无记录台 has a node but no record: the lookup answers an empty address and playing answers
    // false, without an exception.
    EXPECT_EQ("", form.nowPlaying().lookupStation(bytes(QStringLiteral("无记录台"))));
    EXPECT_FALSE(form.nowPlaying().playStation(bytes(QStringLiteral("无记录台"))));
    EXPECT_EQ("R&B", form.nowPlaying().station().name) << "a failed lookup keeps the last record";

    // The holder keeps the file until the test ends. A file that can't be opened must throw, so
    // that it isn't mistaken for a station without a record, which gives an empty string.
    StationRecordFile holder(appPath("dtlb.dat"), StationRecordFile::Mode::ReadWrite);
    EXPECT_THROW(form.nowPlaying().lookupStation("Jazz"), FileOpenError);
}

TEST_F(MainWindowCatalogueTest, StationMenuMirrorsOnlyTheFirstNodesSubtree)
{
    MainWindow& form = start();
    const auto top = openMenu(named<QMenu>(form, "stationMenu"));
    // Two items, although the tree has two roots: the menu starts with the children of the first
    // node, so neither 全球电台 itself nor 孤立组 appears.
    ASSERT_EQ(2, top.size());
    EXPECT_EQ(QStringLiteral("新闻"), top[0]->text());
    ASSERT_TRUE(top[0]->menu());
    EXPECT_EQ(QStringLiteral("音乐"), top[1]->text());
    const auto music = openMenu(top[1]->menu());
    ASSERT_EQ(2, music.size());
    // Qt reads a single & in an item's text as the mark of an access key, so the text doubles it.
    // The item must therefore play by the node's name: "R&&B" matches no record.
    EXPECT_EQ(QStringLiteral("R&&B"), music[0]->text()) << "an ampersand shows as itself";

    music[0]->trigger();
    EXPECT_EQ("R&B", form.nowPlaying().station().name) << "the station plays under its real name";
}

TEST_F(MainWindowCatalogueTest, StationMenuFollowsSelectionChangesAndMoves)
{
    MainWindow& form = start();
    selectNode(QStringLiteral("Jazz"));
    // A station dropped on a group goes to its end. 新闻 had two stations, so Jazz is the third, at
    // index 2.
    ASSERT_TRUE(named<StationTreeView>(form, "stationTree")->dropNode(named<StationTreeView>(form, "stationTree")->selectedNode(), findNode(form.catalogue(), QStringLiteral("新闻"))));
    const auto news = openMenu(openMenu(named<QMenu>(form, "stationMenu")).at(0)->menu());
    ASSERT_EQ(3, news.size());
    EXPECT_EQ(QStringLiteral("Jazz"), news[2]->text());

    // An empty group is a plain item.
    selectNode(QStringLiteral("R&B"));
    // Both stations of 音乐 are in 新闻 after this drop, which leaves the group without children and
    // its item without a submenu.
    ASSERT_TRUE(named<StationTreeView>(form, "stationTree")->dropNode(named<StationTreeView>(form, "stationTree")->selectedNode(), findNode(form.catalogue(), QStringLiteral("新闻"))));
    const auto top = openMenu(named<QMenu>(form, "stationMenu"));
    EXPECT_EQ(QStringLiteral("音乐"), top[1]->text());
    EXPECT_FALSE(top[1]->menu());
}

TEST_F(MainWindowCatalogueTest, RightClickSelectsTheNodeUnderThePointerOrNothing)
{
    MainWindow& form = start();
    form.show();
    // Jazz lies two levels down, so its parents must be open before it has a row that the pointer
    // can hit.
    named<StationTreeView>(form, "stationTree")->expandAll();
    CatalogueNode* jazz = findNode(form.catalogue(), QStringLiteral("Jazz"));
    const QPoint onJazz = named<StationTreeView>(form, "stationTree")->nodeRect(jazz).center();
    QTest::mouseClick(named<StationTreeView>(form, "stationTree")->viewport(), Qt::RightButton, Qt::NoModifier, onJazz);
    EXPECT_EQ(jazz, named<StationTreeView>(form, "stationTree")->selectedNode());
    // Five pixels above the bottom edge is meant to be empty space. That holds while the viewport
    // is taller than the nine expanded rows, so check it when adding nodes to SetUp's tree.
    QTest::mouseClick(named<StationTreeView>(form, "stationTree")->viewport(), Qt::RightButton, Qt::NoModifier,
                      QPoint(5, named<StationTreeView>(form, "stationTree")->viewport()->height() - 5));
    EXPECT_EQ(nullptr, named<StationTreeView>(form, "stationTree")->selectedNode());
}

TEST_F(MainWindowCatalogueTest, DeleteAsksAndKeepsTheRecords)
{
    MainWindow& form = start();
    selectNode(QStringLiteral("音乐"));
    // One answer for each of the two delete calls below: No must leave the group in place, Yes
    // removes it with its two stations.
    dialogs.answer({MessageResult::No, MessageResult::Yes});
    form.deleteSelectedNode();
    EXPECT_EQ(QStringLiteral("真的要删除（音乐）吗？"), dialogs.asked().at(0).text);
    EXPECT_EQ(QStringLiteral("提示"), dialogs.asked().at(0).caption);
    EXPECT_TRUE(findNode(form.catalogue(), QStringLiteral("Jazz")));
    form.deleteSelectedNode();
    EXPECT_EQ(QStringLiteral("全球电台[新闻[中国之声 无记录台]] 孤立组[外面]"), shape());
    // R&B and Jazz have left the tree, yet their records stay: deleting touches nodes alone.
    EXPECT_EQ(3u, storedRecords().size());

    // A station added again with the same name finds its record.
    form.catalogue().addStation("Jazz", nullptr);
    EXPECT_EQ("http://jazz/a.pls", form.nowPlaying().lookupStation("Jazz"));

    // The first node and no selection are never deleted, nor asked about.
    dialogs.clearAsked();
    named<StationTreeView>(form, "stationTree")->selectNode(form.catalogue().firstNode());
    form.deleteSelectedNode();
    named<StationTreeView>(form, "stationTree")->selectNode(nullptr);
    form.deleteSelectedNode();
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(MainWindowCatalogueTest, ProgrammeGuideOfTheStationPlayedLastNeedsNoFile)
{
    MainWindow& form = start();
    // This reads the record while the file is still free. The guide must then come from the
    // current station, because another lookup would throw once the holder below has the file.
    form.nowPlaying().playStation(bytes(QStringLiteral("中国之声")));
    selectNode(QStringLiteral("中国之声"));
    StationRecordFile holder(appPath("dtlb.dat"), StationRecordFile::Mode::ReadWrite); // no one else may read it
    form.openProgrammeGuide();
    EXPECT_EQ(QStringList{QStringLiteral("http://cnr/guide")}, shell.webPages);
}

TEST_F(MainWindowCatalogueTest, ProgrammeGuideLooksUpOtherStationsAndIgnoresGroups)
{
    MainWindow& form = start();
    selectNode(QStringLiteral("Jazz"));
    form.openProgrammeGuide();
    selectNode(QStringLiteral("无记录台")); // no record: nothing
    form.openProgrammeGuide();
    selectNode(QStringLiteral("音乐"));     // a group: nothing
    form.openProgrammeGuide();
    named<StationTreeView>(form, "stationTree")->selectNode(nullptr);
    form.openProgrammeGuide();
    // Of the four calls one opens a page, the one with Jazz selected; the others must pass without
    // an error.
    EXPECT_EQ(QStringList{QStringLiteral("http://jazz/list")}, shell.webPages);
    EXPECT_EQ("", form.nowPlaying().station().name) << "the guide does not change the current record";
}

TEST_F(MainWindowCatalogueTest, ExpandAndCollapseEverything)
{
    MainWindow& form = start();
    form.expandAll();
    const auto expanded = [&form](const CatalogueNode* node) {
        return named<StationTreeView>(form, "stationTree")->isExpanded(named<StationTreeView>(form, "stationTree")->stationModel().indexOf(node));
    };
    // A node without children has nothing to expand, so it is let off here. After collapseAll the
    // check needs no such exception.
    for (CatalogueNode* node : nodesInOrder(form.catalogue()))
        EXPECT_TRUE(node->childCount() == 0 || expanded(node));
    form.collapseAll();
    for (CatalogueNode* node : nodesInOrder(form.catalogue()))
        EXPECT_FALSE(expanded(node));
}

TEST_F(MainWindowCatalogueTest, AddInsertsTheStationWhereTheSelectionSays)
{
    // shape is the whole tree after the add, with children in brackets behind their parent, so a
    // node that lands in the wrong place or moves another one shows up too.
    struct Case {
        const char* what;
        QString selected; // empty: nothing selected
        QString name;
        QString shape;
    } cases[] = {
        {"before a selected station", QStringLiteral("Jazz"), QStringLiteral("新台"),
         QStringLiteral("全球电台[新闻[中国之声 无记录台] 音乐[R&B 新台 Jazz]] 孤立组[外面]")},
        {"into a selected group", QStringLiteral("新闻"), QStringLiteral("新台"),
         QStringLiteral("全球电台[新闻[中国之声 无记录台 新台] 音乐[R&B Jazz]] 孤立组[外面]")},
        {"into the first node when nothing is selected", QString(), QStringLiteral("新台"),
         QStringLiteral("全球电台[新闻[中国之声 无记录台] 音乐[R&B Jazz] 新台] 孤立组[外面]")},
        {"blanks are trimmed", QStringLiteral("新闻"), QStringLiteral("  新台 "),
         QStringLiteral("全球电台[新闻[中国之声 无记录台 新台] 音乐[R&B Jazz]] 孤立组[外面]")},
        {"a sibling with that name: no second node", QStringLiteral("无记录台"), QStringLiteral("无记录台"),
         QStringLiteral("全球电台[新闻[中国之声 无记录台] 音乐[R&B Jazz]] 孤立组[外面]")},
    };
    for (const Case& c : cases) {
        // Writes both files afresh for each case, and start() then brings up a player on them.
        // Without this the record added by one case would still be there in the next, and the
        // count of four would fail.
        SetUp();
        MainWindow& form = start();
        if (c.selected.isEmpty())
            named<StationTreeView>(form, "stationTree")->selectNode(nullptr);
        else
            selectNode(c.selected);
        StationEditorDialog& editor = openEditor(StationEditorDialog::Mode::Add);
        EXPECT_FALSE(named<QPushButton>(editor, "modifyButton")->isEnabled());
        type(editor, c.name, QStringLiteral(" http://new/live "), QStringLiteral("http://new/"), 2);
        editor.addStation();
        editor.closeRecordFile();
        EXPECT_EQ(c.shape, shape()) << c.what;
        const auto records = storedRecords();
        // None of the names has a record yet, not even 无记录台, which is a node alone. So each case
        // appends a fourth record, also the one that adds no node.
        ASSERT_EQ(4u, records.size()) << c.what;
        EXPECT_EQ((StationRecord{bytes(c.name.trimmed()), "http://new/live", 2, "http://new/"}), records.back()) << c.what;
        // Where a sibling already has the name, the node selected afterwards is that existing
        // sibling.
        EXPECT_EQ(c.name.trimmed(), nodeText(named<StationTreeView>(form, "stationTree")->selectedNode()).trimmed()) << c.what;
        EXPECT_TRUE(named<QLineEdit>(editor, "nameEdit")->text().isEmpty()) << "fields are cleared after Add";
        EXPECT_EQ("http://new/live", form.nowPlaying().lookupStation(bytes(c.name.trimmed()))) << "the new node plays";
    }
}

TEST_F(MainWindowCatalogueTest, AddOfAnExistingNameOverwritesItsRecordAndAddsNoNode)
{
    MainWindow& form = start();
    selectNode(QStringLiteral("新闻"));
    const QString before = shape();
    StationEditorDialog& editor = openEditor(StationEditorDialog::Mode::Add);
    // Jazz stands in 音乐 while 新闻 is selected. Its record is found by name whatever group is
    // selected, so the add becomes an overwrite and 新闻 gets no Jazz of its own.
    type(editor, QStringLiteral("Jazz"), QStringLiteral("http://jazz/new.mp3"), QString(), 0);
    editor.addStation();
    editor.closeRecordFile();
    EXPECT_EQ(before, shape());
    EXPECT_EQ(QStringLiteral("新闻"), nodeText(named<StationTreeView>(form, "stationTree")->selectedNode())) << "the selected group keeps its name";
    const auto records = storedRecords();
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ((StationRecord{"Jazz", "http://jazz/new.mp3", 0, ""}), records[2]);
}

// From the keyboard alone: the access key adds, Escape closes from a field
// and lets go of the record file.
TEST_F(MainWindowCatalogueTest, EditorWorksFromTheKeyboard)
{
    start();
    selectNode(QStringLiteral("新闻"));
    StationEditorDialog& editor = openEditor(StationEditorDialog::Mode::Add);
    editor.show();
    editor.activateWindow(); // access keys go to the active window
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    type(editor, QStringLiteral("键盘台"), QStringLiteral("http://keys/live"), QString(), 0);
    // The focus is in a text field on purpose: Alt+A has to get past the line edit to the button
    // instead of being typed.
    named<QLineEdit>(editor, "playUrlEdit")->setFocus();
    QTest::keyClick(named<QLineEdit>(editor, "playUrlEdit"), Qt::Key_A, Qt::AltModifier);
    // An access key clicks its button the way a mouse does, a moment later.
    EXPECT_TRUE(waitFor([&] { return named<QLineEdit>(editor, "nameEdit")->text().isEmpty(); })) << "Alt+A added the station and cleared the fields";
    EXPECT_THROW(StationRecordFile(appPath("dtlb.dat"), StationRecordFile::Mode::ReadWrite), FileOpenError)
        << "the open editor holds the record file";
    QTest::keyClick(named<QLineEdit>(editor, "nameEdit"), Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisible());
    // The file opened here is a temporary, closed at the end of the statement, so storedRecords()
    // can open it next.
    EXPECT_NO_THROW(StationRecordFile(appPath("dtlb.dat"), StationRecordFile::Mode::ReadWrite)) << "and lets go of it";
    const auto records = storedRecords();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ("http://keys/live", records.back().playUrl);
}

TEST_F(MainWindowCatalogueTest, ModifyOverwritesInPlaceAndRenamesTheNode)
{
    MainWindow& form = start();
    selectNode(QStringLiteral("R&B"));
    StationEditorDialog& editor = openEditor(StationEditorDialog::Mode::Modify);
    EXPECT_EQ(QStringLiteral("R&B"), named<QLineEdit>(editor, "nameEdit")->text());
    EXPECT_EQ(QStringLiteral("http://rnb/stream.mp3"), named<QLineEdit>(editor, "playUrlEdit")->text());
    EXPECT_EQ(2, named<QButtonGroup>(editor, "playTypeGroup")->checkedId());
    EXPECT_FALSE(named<QPushButton>(editor, "addButton")->isEnabled());

    // Only the name is edited, with a blank at its end. The address, type and guide must be
    // written back as the editor loaded them.
    named<QLineEdit>(editor, "nameEdit")->setText(QStringLiteral("Soul "));
    editor.modifyStation();
    EXPECT_EQ(QStringLiteral("Soul"), named<QLineEdit>(editor, "nameEdit")->text()) << "the fields show what was stored";
    editor.closeRecordFile();
    const auto records = storedRecords();
    ASSERT_EQ(3u, records.size());
    // Still record 1 of three: Modify writes over the record it opened, even though the name has
    // changed, and so the old name finds nothing below.
    EXPECT_EQ((StationRecord{"Soul", "http://rnb/stream.mp3", 2, "http://rnb/"}), records[1]);
    EXPECT_EQ(QStringLiteral("Soul"), nodeText(named<StationTreeView>(form, "stationTree")->selectedNode()));
    EXPECT_EQ("", form.nowPlaying().lookupStation("R&B"));
    // Second group, first station: the place where R&B stood. The menu must show the new name
    // there.
    EXPECT_EQ(QStringLiteral("Soul"), openMenu(openMenu(named<QMenu>(form, "stationMenu")).at(1)->menu()).at(0)->text());
}

TEST_F(MainWindowCatalogueTest, ModifyToAnotherRecordsNameGivesTwoRecordsFoundInFileOrder)
{
    MainWindow& form = start();
    selectNode(QStringLiteral("Jazz"));
    StationEditorDialog& editor = openEditor(StationEditorDialog::Mode::Modify);
    named<QLineEdit>(editor, "nameEdit")->setText(QStringLiteral("R&B"));
    editor.modifyStation();
    editor.closeRecordFile();
    EXPECT_EQ(3u, storedRecords().size());
    EXPECT_EQ("http://rnb/stream.mp3", form.nowPlaying().lookupStation("R&B"));
}

TEST_F(MainWindowCatalogueTest, ModifyOfAStationWithoutRecordAppendsItOnlyOnModify)
{
    start();
    selectNode(QStringLiteral("无记录台"));
    StationEditorDialog& editor = openEditor(StationEditorDialog::Mode::Modify);
    EXPECT_EQ(QStringLiteral("无记录台"), named<QLineEdit>(editor, "nameEdit")->text());
    // A record takes 247 bytes, so the three from SetUp make 741. A larger file would mean that
    // opening had already added a record for this station.
    EXPECT_EQ(3u * 247, std::filesystem::file_size(appPath("dtlb.dat"))) << "opening writes nothing";
    named<QLineEdit>(editor, "playUrlEdit")->setText(QStringLiteral("http://x/y"));
    editor.modifyStation();
    editor.closeRecordFile();
    const auto records = storedRecords();
    ASSERT_EQ(4u, records.size());
    // The type and the guide were left alone, so 0 and an empty string are what the editor offers
    // for a station without a record.
    EXPECT_EQ((StationRecord{bytes(QStringLiteral("无记录台")), "http://x/y", 0, ""}), records[3]);
}

TEST_F(MainWindowCatalogueTest, EmptyNameIsRefused)
{
    start();
    selectNode(QStringLiteral("Jazz"));
    // The editor is closed at the end of each round and opened again in the next mode. The
    // questions are cleared too, so the count of one belongs to that mode alone.
    for (const StationEditorDialog::Mode mode : {StationEditorDialog::Mode::Add, StationEditorDialog::Mode::Modify}) {
        StationEditorDialog& editor = openEditor(mode);
        // A name of blanks counts as empty, because names are trimmed before they are stored.
        named<QLineEdit>(editor, "nameEdit")->setText(QStringLiteral("   "));
        dialogs.clearAsked();
        if (mode == StationEditorDialog::Mode::Add)
            editor.addStation();
        else
            editor.modifyStation();
        editor.closeRecordFile();
        ASSERT_EQ(1u, dialogs.asked().size()) << static_cast<int>(mode);
        EXPECT_EQ(QStringLiteral("电台名不能为空"), dialogs.asked().front().text);
        EXPECT_EQ(MessageButtons::Ok, dialogs.asked().front().buttons);
    }
    // Add must not have appended a record for the refused name.
    EXPECT_EQ(3u, storedRecords().size());
}

TEST_F(MainWindowCatalogueTest, NameThatWouldNotFitIsCutToWholeCharacters)
{
    MainWindow& form = start();
    selectNode(QStringLiteral("新闻"));
    StationEditorDialog& editor = openEditor(StationEditorDialog::Mode::Add);
    // In GB18030 "a" takes one byte and 台 two, so the whole text would need 51. The field keeps 1
    // + 19 x 2 = 39 bytes; one more 台 would make 41, and half a character is not kept.
    named<QLineEdit>(editor, "nameEdit")->setText(QStringLiteral("a") + QString(25, QChar(0x53F0))); // "a" and 25 x 台
    EXPECT_EQ(QStringLiteral("a") + QString(19, QChar(0x53F0)), named<QLineEdit>(editor, "nameEdit")->text());
    editor.addStation();
    editor.closeRecordFile();
    const StationRecord stored = storedRecords().back();
    // The size counts bytes, not characters: twenty characters are stored here.
    EXPECT_EQ(39u, stored.name.size());
    EXPECT_EQ(stored.name, named<StationTreeView>(form, "stationTree")->selectedNode()->text()) << "node and record carry the same name";
    // A name that was cut differently in the tree and in the file would find no record, since the
    // lookup compares whole names.
    form.nowPlaying().playStation(stored.name);
    EXPECT_EQ(stored.name, form.nowPlaying().station().name);
}

TEST_F(MainWindowCatalogueTest, EditorHoldsTheRecordFileWhileShown)
{
    MainWindow& form = start();
    StationEditorDialog& editor = openEditor(StationEditorDialog::Mode::Add);
    // It is the open record file that blocks the lookup, not the dialog on the screen: nothing
    // here has shown the editor.
    EXPECT_THROW(form.nowPlaying().lookupStation("Jazz"), FileOpenError);
    editor.closeRecordFile();
    EXPECT_FALSE(form.nowPlaying().lookupStation("Jazz").empty());
}

TEST_F(MainWindowCatalogueTest, EditorCreatesAMissingRecordFileAndReportsAnUnusableOne)
{
    // Takes away the file that SetUp wrote, before the player starts, so that the editor meets a
    // folder without one.
    std::filesystem::remove(appPath("dtlb.dat"));
    start();
    StationEditorDialog& editor = openEditor(StationEditorDialog::Mode::Add);
    editor.closeRecordFile();
    EXPECT_TRUE(std::filesystem::exists(appPath("dtlb.dat")));

    // A record file held by another program: the error, and no editing.
    StationRecordFile holder(appPath("dtlb.dat"), StationRecordFile::Mode::ReadWrite);
    // execute() is called directly because it is what would show the dialog. With the file held it
    // must report the error and return with the editor still hidden.
    stationEditor->execute(StationEditorDialog::Mode::Add);
    ASSERT_EQ(1u, dialogs.asked().size());
    EXPECT_EQ(QStringLiteral("不能打开文件 ") + QString::fromStdString(appPath("dtlb.dat").string())
                  + QStringLiteral("."),
              dialogs.asked().front().text);
    EXPECT_FALSE(stationEditor->isVisible());
}

TEST_F(MainWindowCatalogueTest, EnterMovesToTheNextField)
{
    start();
    StationEditorDialog& editor = openEditor(StationEditorDialog::Mode::Add);
    editor.show();
    // A field has the focus only in the active window, so hasFocus() below would fail if the test
    // didn't wait for that.
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    named<QLineEdit>(editor, "nameEdit")->setFocus();
    // Enter must move on here and not press a button: pressing Add halfway would store a station
    // without its address.
    QTest::keyClick(named<QLineEdit>(editor, "nameEdit"), Qt::Key_Return);
    EXPECT_TRUE(named<QLineEdit>(editor, "playUrlEdit")->hasFocus());
    QTest::keyClick(named<QLineEdit>(editor, "playUrlEdit"), Qt::Key_Return);
    EXPECT_TRUE(named<QLineEdit>(editor, "programmeGuideEdit")->hasFocus());
    editor.close();
}

TEST_F(MainWindowCatalogueTest, GroupDialogInsertsWhereTheSelectionSays)
{
    // Groups and stations differ in where they go: a new group is put before a selected group,
    // while a station goes into it. The first node is the exception and takes the group inside.
    // Names are treated differently as well: the blanks stay, which gives the double spaces in one
    // shape, and a sibling's name is allowed twice.
    struct Case {
        const char* what;
        QString selected;
        QString name;
        QString shape;
    } cases[] = {
        {"nothing selected: into the first node", QString(), QStringLiteral("新组"),
         QStringLiteral("全球电台[新闻[中国之声 无记录台] 音乐[R&B Jazz] 新组] 孤立组[外面]")},
        {"the first node: into it", QStringLiteral("全球电台"), QStringLiteral("新组"),
         QStringLiteral("全球电台[新闻[中国之声 无记录台] 音乐[R&B Jazz] 新组] 孤立组[外面]")},
        {"a station: before it", QStringLiteral("Jazz"), QStringLiteral("新组"),
         QStringLiteral("全球电台[新闻[中国之声 无记录台] 音乐[R&B 新组 Jazz]] 孤立组[外面]")},
        {"a group: before it", QStringLiteral("音乐"), QStringLiteral("新组"),
         QStringLiteral("全球电台[新闻[中国之声 无记录台] 新组 音乐[R&B Jazz]] 孤立组[外面]")},
        {"blanks kept", QStringLiteral("音乐"), QStringLiteral(" 新组 "),
         QStringLiteral("全球电台[新闻[中国之声 无记录台]  新组  音乐[R&B Jazz]] 孤立组[外面]")},
        {"a sibling's name: a second node", QStringLiteral("音乐"), QStringLiteral("新闻"),
         QStringLiteral("全球电台[新闻[中国之声 无记录台] 新闻 音乐[R&B Jazz]] 孤立组[外面]")},
    };
    for (const Case& c : cases) {
        // Starting the player again is enough to reset the tree here, without SetUp: each expected
        // shape holds one new group, so the group of the case before must be gone.
        MainWindow& form = start();
        if (c.selected.isEmpty())
            named<StationTreeView>(form, "stationTree")->selectNode(nullptr);
        else
            selectNode(c.selected);
        named<QLineEdit>(*groupDialog, "nameEdit")->setText(c.name);
        groupDialog->acceptName();
        EXPECT_EQ(c.shape, shape()) << c.what;
        // Compared without trimming, unlike the station test, because " 新组 " has to keep its
        // blanks.
        EXPECT_EQ(c.name, nodeText(named<StationTreeView>(form, "stationTree")->selectedNode())) << c.what;
        EXPECT_EQ(GroupKind, named<StationTreeView>(form, "stationTree")->selectedNode()->kind()) << c.what;
    }
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(MainWindowCatalogueTest, GroupDialogRefusesBlankNamesAndKeepsItsText)
{
    start();
    groupDialog->show();
    named<QLineEdit>(*groupDialog, "nameEdit")->setText(QStringLiteral("   "));
    // Blanks around a name are kept, but a name of nothing else is refused, and the dialog has to
    // stay open so that the user can correct it.
    groupDialog->acceptName();
    ASSERT_EQ(1u, dialogs.asked().size());
    EXPECT_EQ(QStringLiteral("组名不能为空"), dialogs.asked().front().text);
    EXPECT_TRUE(groupDialog->isVisible()) << "the dialog stays open";

    named<QLineEdit>(*groupDialog, "nameEdit")->setText(QStringLiteral("古典"));
    QTest::keyClick(named<QLineEdit>(*groupDialog, "nameEdit"), Qt::Key_Return); // Enter presses OK
    EXPECT_FALSE(groupDialog->isVisible());
    EXPECT_TRUE(findNode(mainWindow->catalogue(), QStringLiteral("古典")));
    groupDialog->show();
    EXPECT_EQ(QStringLiteral("古典"), named<QLineEdit>(*groupDialog, "nameEdit")->text()) << "the last name stays";
    groupDialog->cancel();
}
