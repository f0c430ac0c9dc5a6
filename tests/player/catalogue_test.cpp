/*
 * Runs the main window, the station editor and the group dialog on two data files in a temporary
 * folder: dttree.dat with the tree of groups and stations, and dtlb.dat with the stations'
 * records. Only the name ties them together, so a station can lack a record and a record can
 * outlive its station. A test calls Start to open the window on these files, usually selects a
 * node, acts through the handlers, and then compares the tree's shape, the records or the scripted
 * dialogs' log. Whoever has the record file open for writing keeps others out, which decides the
 * order of many steps.
 */
#include "FileErrors.h"
#include "NodeKind.h"
#include "PlayerFixture.h"
#include "StationTreeView.h"
#include "TreeShape.h"

#include <QAction>
#include <QButtonGroup>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Node texts and record names are GB18030 bytes. Plain ASCII names are the same bytes in both
// encodings, which is why the tests pass "Jazz" or "R&B" without converting them.
std::string Bytes(const QString& text)
{
    return Gb18030Codec::FromUnicode(text);
}

// Only the name is converted; the two addresses go in as they are, so they should be plain ASCII.
TRadioInfo Record(const QString& name, const char* url, int type = 0, const char* guide = "")
{
    return {Bytes(name), url, type, guide};
}

// SetUp only writes the files and leaves opening the window to the test, which can therefore
// change or remove a file before Start.
class Catalogue : public ::testing::Test, public PlayerFixture {
protected:
    void SetUp() override
    {
        // Tabs give the depth, and the digit before the slash gives the kind: 0 a group, 1 a
        // station, 2 the first node. 孤立组 stands beside the first node, not under it. 无记录台 and 外面
        // have no record in the file written below.
        WriteFile("dttree.dat", QStringLiteral("2/全球电台\r\n\t0/新闻\r\n\t\t1/中国之声\r\n\t\t1/无记录台\r\n"
                                               "\t0/音乐\r\n\t\t1/R&B\r\n\t\t1/Jazz\r\n0/孤立组\r\n\t1/外面\r\n"));
        // The stream lives only until SetUp returns; left open, it would keep the window from
        // reading the file. The order of the appends is the order the tests count on: 中国之声 is
        // record 0, R&B 1 and Jazz 2.
        TRadioInfoStream records(AppPath("dtlb.dat"), TRadioInfoStream::Mode::Create);
        records.AppendRecord(Record(QStringLiteral("中国之声"), "http://cnr/zgzs.m3u8", 0, "http://cnr/guide"));
        records.AppendRecord(Record(QStringLiteral("R&B"), "http://rnb/stream.mp3", 2, "http://rnb/"));
        records.AppendRecord(Record(QStringLiteral("Jazz"), "http://jazz/a.pls", 1, "http://jazz/list"));
    }

    // Reads the file itself rather than asking the window, so it shows what was really stored. The
    // editor holds the file while it is open, so a test calls FormClose before this.
    std::vector<TRadioInfo> Records() const
    {
        std::vector<TRadioInfo> all;
        TRadioInfoStream records(AppPath("dtlb.dat"), TRadioInfoStream::Mode::ReadOnly);
        for (std::int64_t i = 0; i < records.RecordCount(); ++i) {
            TRadioInfo rec;
            // Records have a fixed length of 247 bytes, so record 2 starts at byte 494.
            records.Seek(i * 247);
            records.ReadRecord(rec);
            all.push_back(rec);
        }
        return all;
    }

    // A station menu's items as the user sees them when it opens.
    static QList<QAction*> OpenMenu(QMenu* menu)
    {
        // The menu is never put on the screen, so the signal that goes with opening it is sent by
        // hand. A submenu needs its own call.
        Q_EMIT menu->aboutToShow();
        return menu->actions();
    }
    void SelectNode(const QString& text) { Form->dtTree->selectNode(FindNode(Form->Catalogue(), text)); }
    QString Shape() const { return TreeShape(Form->Catalogue()); }

    // The editor as the user sees it after opening it in a mode.
    TEditForm& OpenEditor(const char* mode)
    {
        // The mode has to be set before FormShow, which fills the fields and enables the buttons
        // to suit it. FormShow is called directly, so no window appears; it also opens the record
        // file, and FormClose lets go of it again.
        EditForm->Mode = QString::fromLatin1(mode);
        EditForm->FormShow();
        return *EditForm;
    }
    void Type(TEditForm& editor, const QString& name, const QString& url, const QString& guide, int type)
    {
        editor.NameEdit->setText(name);
        editor.PlayUrlEdit->setText(url);
        editor.PlayBillUrlEdit->setText(guide);
        // The button's id is the play type that gets stored, so type 2 checks button 2.
        editor.PlayTypeRG->button(type)->setChecked(true);
    }
};

} // namespace

TEST_F(Catalogue, LookupRefreshesTheCurrentRecordOnlyWhenFound)
{
    TMainForm& form = Start();
    EXPECT_EQ("http://rnb/stream.mp3", form.LookupStation("R&B"));
    EXPECT_EQ("R&B", form.CurrentRecord.Name);
    EXPECT_EQ(2, form.CurrentRecord.PlayType);
    // The station is in the tree but has no record, which gives an empty address and not an error.
    EXPECT_EQ("", form.LookupStation(Bytes(QStringLiteral("无记录台"))));
    EXPECT_EQ("R&B", form.CurrentRecord.Name) << "a failed lookup keeps the last record";

    // From here the file cannot be opened, and that is reported by an exception, unlike a name
    // that is not found.
    TRadioInfoStream holder(AppPath("dtlb.dat"), TRadioInfoStream::Mode::ReadWrite);
    EXPECT_THROW(form.LookupStation("Jazz"), EFOpenError);
}

TEST_F(Catalogue, StationMenuMirrorsOnlyTheFirstNodesSubtree)
{
    TMainForm& form = Start();
    // The two items are the children of 全球电台. Neither that node itself nor 孤立组 beside it shows up.
    const auto top = OpenMenu(form.TrayTreeMenu);
    ASSERT_EQ(2, top.size());
    EXPECT_EQ(QStringLiteral("新闻"), top[0]->text());
    ASSERT_TRUE(top[0]->menu());
    EXPECT_EQ(QStringLiteral("音乐"), top[1]->text());
    const auto music = OpenMenu(top[1]->menu());
    ASSERT_EQ(2, music.size());
    EXPECT_EQ(QStringLiteral("R&&B"), music[0]->text()) << "an ampersand shows as itself";

    // The menu text has a doubled ampersand, so the lookup must not use it unchanged: no record is
    // called "R&&B".
    music[0]->trigger();
    EXPECT_EQ("R&B", form.CurrentRecord.Name) << "the station plays under its real name";
}

TEST_F(Catalogue, StationMenuFollowsSelectionChangesAndMoves)
{
    TMainForm& form = Start();
    SelectNode(QStringLiteral("Jazz"));
    // Dropping onto a group puts the station at its end, so Jazz becomes the third item of 新闻.
    ASSERT_TRUE(form.dtTree->dropNode(form.dtTree->selectedNode(), FindNode(form.Catalogue(), QStringLiteral("新闻"))));
    const auto news = OpenMenu(OpenMenu(form.TrayTreeMenu).at(0)->menu());
    ASSERT_EQ(3, news.size());
    EXPECT_EQ(QStringLiteral("Jazz"), news[2]->text());

    // An empty group is a plain item.
    SelectNode(QStringLiteral("R&B"));
    // This takes the last station out of 音乐, which then has no children and so no submenu.
    form.dtTree->dropNode(form.dtTree->selectedNode(), FindNode(form.Catalogue(), QStringLiteral("新闻")));
    const auto top = OpenMenu(form.TrayTreeMenu);
    EXPECT_EQ(QStringLiteral("音乐"), top[1]->text());
    EXPECT_FALSE(top[1]->menu());
}

TEST_F(Catalogue, RightClickSelectsTheNodeUnderThePointerOrNothing)
{
    TMainForm& form = Start();
    form.show();
    // Jazz lies two levels down and has a place on the screen only when its parents are expanded.
    form.dtTree->expandAll();
    CatalogueNode* jazz = FindNode(form.Catalogue(), QStringLiteral("Jazz"));
    const QPoint onJazz = form.dtTree->nodeRect(jazz).center();
    QTest::mouseClick(form.dtTree->viewport(), Qt::RightButton, Qt::NoModifier, onJazz);
    EXPECT_EQ(jazz, form.dtTree->selectedNode());
    // This point must lie below the last of the nine rows; more rows or a lower window would put a
    // node there.
    QTest::mouseClick(form.dtTree->viewport(), Qt::RightButton, Qt::NoModifier,
                      QPoint(5, form.dtTree->viewport()->height() - 5));
    EXPECT_EQ(nullptr, form.dtTree->selectedNode());
}

TEST_F(Catalogue, DeleteAsksAndKeepsTheRecords)
{
    TMainForm& form = Start();
    SelectNode(QStringLiteral("音乐"));
    // The answers are used up in order: the first click gets No and changes nothing, the second
    // gets Yes.
    Dialogs.Answer({MsgResult::No, MsgResult::Yes});
    form.N8Click();
    EXPECT_EQ(QStringLiteral("真的要删除（音乐）吗？"), Dialogs.Asked().at(0).Text);
    EXPECT_EQ(QStringLiteral("提示"), Dialogs.Asked().at(0).Caption);
    EXPECT_TRUE(FindNode(form.Catalogue(), QStringLiteral("Jazz")));
    form.N8Click();
    // The group goes together with its stations, while the record file still has all three
    // records.
    EXPECT_EQ(QStringLiteral("全球电台[新闻[中国之声 无记录台]] 孤立组[外面]"), Shape());
    EXPECT_EQ(3u, Records().size());

    // A station added again with the same name finds its record.
    form.Catalogue().addStation("Jazz", nullptr);
    // The new node has nothing but its name, and that is enough to reach the record left in the
    // file.
    EXPECT_EQ("http://jazz/a.pls", form.LookupStation("Jazz"));

    // The first node and no selection are never deleted, nor asked about.
    Dialogs.ClearAsked();
    form.dtTree->selectNode(form.Catalogue().firstNode());
    form.N8Click();
    form.dtTree->selectNode(nullptr);
    form.N8Click();
    EXPECT_TRUE(Dialogs.Asked().empty());
}

TEST_F(Catalogue, ProgrammeGuideOfTheStationPlayedLastNeedsNoFile)
{
    TMainForm& form = Start();
    // The lookup makes 中国之声 the current record, and the guide address is then taken from there.
    form.LookupStation(Bytes(QStringLiteral("中国之声")));
    SelectNode(QStringLiteral("中国之声"));
    // If N13Click tried to read the file now, it could not open it and the page would not be
    // shown.
    TRadioInfoStream holder(AppPath("dtlb.dat"), TRadioInfoStream::Mode::ReadWrite); // no one else may read it
    form.N13Click();
    EXPECT_EQ(QStringList{QStringLiteral("http://cnr/guide")}, Shell.WebPages);
}

TEST_F(Catalogue, ProgrammeGuideLooksUpOtherStationsAndIgnoresGroups)
{
    TMainForm& form = Start();
    SelectNode(QStringLiteral("Jazz"));
    form.N13Click();
    SelectNode(QStringLiteral("无记录台")); // no record: nothing
    form.N13Click();
    SelectNode(QStringLiteral("音乐"));     // a group: nothing
    form.N13Click();
    form.dtTree->selectNode(nullptr);
    form.N13Click();
    // Four clicks open one page: only Jazz is a station that also has a record.
    EXPECT_EQ(QStringList{QStringLiteral("http://jazz/list")}, Shell.WebPages);
    EXPECT_EQ("", form.CurrentRecord.Name) << "the guide does not change the current record";
}

TEST_F(Catalogue, ExpandAndCollapseEverything)
{
    TMainForm& form = Start();
    form.MenuItem7Click();
    const auto expanded = [&form](const CatalogueNode* node) {
        return form.dtTree->isExpanded(form.dtTree->stationModel().indexOf(node));
    };
    // Nodes without children are left out here, as they have nothing to expand; after collapsing,
    // the check below covers every node.
    for (CatalogueNode* node : NodesInOrder(form.Catalogue()))
        EXPECT_TRUE(node->childCount() == 0 || expanded(node));
    form.MenuItem8Click();
    for (CatalogueNode* node : NodesInOrder(form.Catalogue()))
        EXPECT_FALSE(expanded(node));
}

TEST_F(Catalogue, AddInsertsTheStationWhereTheSelectionSays)
{
    // A selected station gets the new one in front of it, a selected group gets it at its end. In
    // the last case the name stands beside the selected node already, so the shape stays as it
    // was.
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
        // Each case adds a record, so the files are written again first; otherwise the count of
        // four would hold only for the first case.
        SetUp();
        TMainForm& form = Start();
        if (c.selected.isEmpty())
            form.dtTree->selectNode(nullptr);
        else
            SelectNode(c.selected);
        TEditForm& editor = OpenEditor(TEditForm::AddMode);
        EXPECT_FALSE(editor.UpdateBtn->isEnabled());
        Type(editor, c.name, QStringLiteral(" http://new/live "), QStringLiteral("http://new/"), 2);
        editor.AppendBtnClick();
        // Closing the editor frees the record file for Records and LookupStation below.
        editor.FormClose();
        EXPECT_EQ(c.shape, Shape()) << c.what;
        const auto records = Records();
        // Four records even in the case that adds no node: 无记录台 was in the tree without a record,
        // and Add gives it one.
        ASSERT_EQ(4u, records.size()) << c.what;
        EXPECT_EQ((TRadioInfo{Bytes(c.name.trimmed()), "http://new/live", 2, "http://new/"}), records.back()) << c.what;
        EXPECT_EQ(c.name.trimmed(), NodeText(form.dtTree->selectedNode()).trimmed()) << c.what;
        EXPECT_TRUE(editor.NameEdit->text().isEmpty()) << "fields are cleared after Add";
        EXPECT_EQ("http://new/live", form.LookupStation(Bytes(c.name.trimmed()))) << "the new node plays";
    }
}

TEST_F(Catalogue, AddOfAnExistingNameOverwritesItsRecordAndAddsNoNode)
{
    // Jazz has a record but is not in the selected group 新闻. The known record alone is enough to
    // keep a second node from being added.
    TMainForm& form = Start();
    SelectNode(QStringLiteral("新闻"));
    const QString before = Shape();
    TEditForm& editor = OpenEditor(TEditForm::AddMode);
    Type(editor, QStringLiteral("Jazz"), QStringLiteral("http://jazz/new.mp3"), QString(), 0);
    editor.AppendBtnClick();
    editor.FormClose();
    EXPECT_EQ(before, Shape());
    EXPECT_EQ(QStringLiteral("新闻"), NodeText(form.dtTree->selectedNode())) << "the selected group keeps its name";
    const auto records = Records();
    ASSERT_EQ(3u, records.size());
    // The record keeps its place at index 2 and takes all the new values, including the empty
    // guide address.
    EXPECT_EQ((TRadioInfo{"Jazz", "http://jazz/new.mp3", 0, ""}), records[2]);
}

TEST_F(Catalogue, ModifyOverwritesInPlaceAndRenamesTheNode)
{
    TMainForm& form = Start();
    SelectNode(QStringLiteral("R&B"));
    TEditForm& editor = OpenEditor(TEditForm::ModifyMode);
    EXPECT_EQ(QStringLiteral("R&B"), editor.NameEdit->text());
    EXPECT_EQ(QStringLiteral("http://rnb/stream.mp3"), editor.PlayUrlEdit->text());
    EXPECT_EQ(2, editor.PlayTypeRG->checkedId());
    EXPECT_FALSE(editor.AppendBtn->isEnabled());

    // The blank at the end is there to be trimmed; the field, the record and the node must all end
    // up with "Soul".
    editor.NameEdit->setText(QStringLiteral("Soul "));
    editor.UpdateBtnClick();
    EXPECT_EQ(QStringLiteral("Soul"), editor.NameEdit->text()) << "the fields show what was stored";
    editor.FormClose();
    const auto records = Records();
    ASSERT_EQ(3u, records.size());
    // Same place in the file, new name; the address, type and guide that were not touched stay as
    // they were.
    EXPECT_EQ((TRadioInfo{"Soul", "http://rnb/stream.mp3", 2, "http://rnb/"}), records[1]);
    EXPECT_EQ(QStringLiteral("Soul"), NodeText(form.dtTree->selectedNode()));
    // The record was renamed and not copied, so nothing is found under the old name.
    EXPECT_EQ("", form.LookupStation("R&B"));
    // 音乐 is the second item of the menu and the renamed station is its first.
    EXPECT_EQ(QStringLiteral("Soul"), OpenMenu(OpenMenu(form.TrayTreeMenu).at(1)->menu()).at(0)->text());
}

TEST_F(Catalogue, ModifyToAnotherRecordsNameGivesTwoRecordsFoundInFileOrder)
{
    TMainForm& form = Start();
    SelectNode(QStringLiteral("Jazz"));
    TEditForm& editor = OpenEditor(TEditForm::ModifyMode);
    editor.NameEdit->setText(QStringLiteral("R&B"));
    editor.UpdateBtnClick();
    editor.FormClose();
    EXPECT_EQ(3u, Records().size());
    // Records 1 and 2 are both called R&B now. The lookup goes through the file from the start and
    // stops at record 1, so it gives that address and not the one that belonged to Jazz.
    EXPECT_EQ("http://rnb/stream.mp3", form.LookupStation("R&B"));
}

TEST_F(Catalogue, ModifyOfAStationWithoutRecordAppendsItOnlyOnModify)
{
    Start();
    SelectNode(QStringLiteral("无记录台"));
    TEditForm& editor = OpenEditor(TEditForm::ModifyMode);
    EXPECT_EQ(QStringLiteral("无记录台"), editor.NameEdit->text());
    // Three records of 247 bytes make 741. The size is taken from the file system because the open
    // editor holds the file and Records could not read it.
    EXPECT_EQ(3u * 247, std::filesystem::file_size(AppPath("dtlb.dat"))) << "opening writes nothing";
    editor.PlayUrlEdit->setText(QStringLiteral("http://x/y"));
    editor.UpdateBtnClick();
    editor.FormClose();
    const auto records = Records();
    ASSERT_EQ(4u, records.size());
    // The type and guide were never filled in, so the new record gets type 0 and an empty guide.
    EXPECT_EQ((TRadioInfo{Bytes(QStringLiteral("无记录台")), "http://x/y", 0, ""}), records[3]);
}

TEST_F(Catalogue, EmptyNameIsRefused)
{
    Start();
    SelectNode(QStringLiteral("Jazz"));
    for (const char* mode : {TEditForm::AddMode, TEditForm::ModifyMode}) {
        TEditForm& editor = OpenEditor(mode);
        editor.NameEdit->setText(QStringLiteral("   "));
        // Clearing the log for each mode lets the check below expect exactly one message.
        Dialogs.ClearAsked();
        if (QString::fromLatin1(mode) == QLatin1String(TEditForm::AddMode))
            editor.AppendBtnClick();
        else
            editor.UpdateBtnClick();
        editor.FormClose();
        ASSERT_EQ(1u, Dialogs.Asked().size()) << mode;
        EXPECT_EQ(QStringLiteral("电台名不能为空"), Dialogs.Asked().front().Text);
        EXPECT_EQ(MsgButtons::Ok, Dialogs.Asked().front().Buttons);
    }
    // Neither button wrote a record, although the editor had the file open both times.
    EXPECT_EQ(3u, Records().size());
}

TEST_F(Catalogue, NameThatWouldNotFitIsCutToWholeCharacters)
{
    TMainForm& form = Start();
    SelectNode(QStringLiteral("新闻"));
    TEditForm& editor = OpenEditor(TEditForm::AddMode);
    editor.NameEdit->setText(QStringLiteral("a") + QString(25, QChar(0x53F0))); // "a" and 25 x 台
    // 台 takes two bytes in GB18030, so the text would need 1 + 25 x 2 = 51 bytes. Nineteen of them
    // give 1 + 19 x 2 = 39; a twentieth would make 41, which no longer fits. The cut comes as soon
    // as the text is set, before Add.
    EXPECT_EQ(QStringLiteral("a") + QString(19, QChar(0x53F0)), editor.NameEdit->text());
    editor.AppendBtnClick();
    editor.FormClose();
    const TRadioInfo stored = Records().back();
    EXPECT_EQ(39u, stored.Name.size());
    EXPECT_EQ(stored.Name, form.dtTree->selectedNode()->text()) << "node and record carry the same name";
    // A name cut differently in the node and in the record would not be found by this lookup.
    form.LookupStation(stored.Name);
    EXPECT_EQ(stored.Name, form.CurrentRecord.Name);
}

TEST_F(Catalogue, EditorHoldsTheRecordFileWhileShown)
{
    TMainForm& form = Start();
    TEditForm& editor = OpenEditor(TEditForm::AddMode);
    // The window cannot read the file between FormShow and FormClose, not even for a station that
    // has a record.
    EXPECT_THROW(form.LookupStation("Jazz"), EFOpenError);
    editor.FormClose();
    EXPECT_FALSE(form.LookupStation("Jazz").empty());
}

TEST_F(Catalogue, EditorCreatesAMissingRecordFileAndReportsAnUnusableOne)
{
    // Removed before Start, so the window opens without it and the editor is the one that creates
    // it.
    std::filesystem::remove(AppPath("dtlb.dat"));
    Start();
    TEditForm& editor = OpenEditor(TEditForm::AddMode);
    editor.FormClose();
    EXPECT_TRUE(std::filesystem::exists(AppPath("dtlb.dat")));

    // A record file held by another program: the error, and no editing.
    TRadioInfoStream holder(AppPath("dtlb.dat"), TRadioInfoStream::Mode::ReadWrite);
    // Execute is used here, not OpenEditor, because it is the call that turns a failed open into a
    // message and leaves the editor hidden.
    EditForm->Execute(TEditForm::AddMode);
    ASSERT_EQ(1u, Dialogs.Asked().size());
    EXPECT_EQ(QStringLiteral("不能打开文件 ") + QString::fromStdString(AppPath("dtlb.dat").string())
                  + QStringLiteral("."),
              Dialogs.Asked().front().Text);
    EXPECT_FALSE(EditForm->isVisible());
}

TEST_F(Catalogue, EnterMovesToTheNextField)
{
    Start();
    TEditForm& editor = OpenEditor(TEditForm::AddMode);
    editor.show();
    editor.activateWindow();
    // Keyboard focus needs an active window, so the test stops here if the window does not become
    // active in time.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    editor.NameEdit->setFocus();
    QTest::keyClick(editor.NameEdit, Qt::Key_Return);
    EXPECT_TRUE(editor.PlayUrlEdit->hasFocus());
    QTest::keyClick(editor.PlayUrlEdit, Qt::Key_Return);
    EXPECT_TRUE(editor.PlayBillUrlEdit->hasFocus());
    editor.close();
}

TEST_F(Catalogue, GroupDialogInsertsWhereTheSelectionSays)
{
    struct Case {
        // Unlike a new station, a new group goes in front of a selected group and not into it. The
        // first node is the exception and takes it as its last child. A name already used beside
        // it is allowed and gives a second node.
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
        // No SetUp is needed for each case: Start opens a new window on the same files, and each
        // expected shape begins from the original tree.
        TMainForm& form = Start();
        if (c.selected.isEmpty())
            form.dtTree->selectNode(nullptr);
        else
            SelectNode(c.selected);
        GroupForm->GroupEdit->setText(c.name);
        GroupForm->OkBtnClick();
        // With blanks kept, the shape shows two spaces on each side of 新组: one from the name and
        // one from the joining.
        EXPECT_EQ(c.shape, Shape()) << c.what;
        EXPECT_EQ(c.name, NodeText(form.dtTree->selectedNode())) << c.what;
        // The kind is checked too, because an empty group and a station look alike in the shape
        // text.
        EXPECT_EQ(nkGroup, form.dtTree->selectedNode()->kind()) << c.what;
    }
    EXPECT_TRUE(Dialogs.Asked().empty());
}

TEST_F(Catalogue, GroupDialogRefusesBlankNamesAndKeepsItsText)
{
    Start();
    GroupForm->show();
    GroupForm->GroupEdit->setText(QStringLiteral("   "));
    GroupForm->OkBtnClick();
    ASSERT_EQ(1u, Dialogs.Asked().size());
    EXPECT_EQ(QStringLiteral("组名不能为空"), Dialogs.Asked().front().Text);
    EXPECT_TRUE(GroupForm->isVisible()) << "the dialog stays open";

    GroupForm->GroupEdit->setText(QStringLiteral("古典"));
    // The dialog is still open from the refused attempt, so the new name can be entered straight
    // away.
    QTest::keyClick(GroupForm->GroupEdit, Qt::Key_Return); // Enter presses OK
    EXPECT_FALSE(GroupForm->isVisible());
    EXPECT_TRUE(FindNode(Form->Catalogue(), QStringLiteral("古典")));
    // Opening the dialog again does not clear the field.
    GroupForm->show();
    EXPECT_EQ(QStringLiteral("古典"), GroupForm->GroupEdit->text()) << "the last name stays";
    GroupForm->CancelBtnClick();
}
