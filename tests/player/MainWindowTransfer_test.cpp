// The File menu's 导出电台… and 导入电台… with scripted file dialogs: what
// they write and read, what the tree view then shows, and the boxes that
// tell the user how it went.

#include "player/playback/NowPlaying.h"
#include "player/StationTreeView.h"
#include "player/transfer/CatalogueImport.h"
#include "tests/player/PlayerFixture.h"
#include "tests/player/TreeShape.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// Each test starts with a running window and one stored station. The tree file gives that station
// its place and the record file its address. The two are joined by name, so a test that checks an
// import has to look at both files.
class MainWindowTransferTest : public ::testing::Test, public PlayerFixture {
protected:
    void SetUp() override
    {
        // Tabs give a line's depth and the digit before the slash its kind: 2 the top node, 0 a
        // group, 1 a station. 音乐 is left without stations, so an import has an existing group to
        // fill and an export has one to pass over.
        writeFile("dttree.dat", QStringLiteral("2/全球电台\r\n\t0/新闻\r\n\t\t1/中国之声\r\n\t0/音乐\r\n"));
        StationRecordFile records(appPath("dtlb.dat"), StationRecordFile::Mode::Create);
        records.appendRecord({Gb18030Codec::fromUnicode(QStringLiteral("中国之声")), "http://cnr/zgzs", 0, ""});
        start();
    }

    // One string stands for the whole tree, with children in brackets after their parent: 新闻[中国之声]
    // is a group holding one station. Comparing it catches a node that is missing, extra or in the
    // wrong place.
    QString shape() const { return treeShape(mainWindow->catalogue()); }
    // Runs the command to its end before returning, so the file dialog's answer has to be queued
    // beforehand and the results can be read straight after.
    void trigger(const char* action) { named<QAction>(*mainWindow, action)->trigger(); }
    QString playlistPath(const char* name) const { return QString::fromStdString((appFolder / name).string()); }
};

TEST_F(MainWindowTransferTest, TheFileMenuHasBothCommandsAfterOpenUrl)
{
    const QList<QAction*> items = named<QMenu>(*mainWindow, "fileMenu")->actions();
    const qsizetype openUrl = items.indexOf(named<QAction>(*mainWindow, "openUrlAction"));
    // indexOf() gives -1 for an action that isn't in the menu. Stopping here and on the size keeps
    // the two lookups below inside the list.
    ASSERT_GE(openUrl, 0);
    ASSERT_GT(items.size(), openUrl + 2);
    EXPECT_EQ(items[openUrl + 1]->text(), QStringLiteral("导出电台(&E)…"));
    EXPECT_EQ(items[openUrl + 2]->text(), QStringLiteral("导入电台(&I)…"));
}

TEST_F(MainWindowTransferTest, ExportWritesTheCatalogueWhereTheUserSays)
{
    dialogs.answerFile(playlistPath("out.m3u"));
    trigger("exportStationsAction");
    ASSERT_EQ(dialogs.proposedSavePaths().size(), 1);
    EXPECT_TRUE(dialogs.proposedSavePaths()[0].endsWith(QStringLiteral("/电台.m3u")));
    // The title carries the station's whole path, joined by " / ", which is what lets an import
    // rebuild the groups. The -1 is the playlist's mark for an unknown length. The empty group 音乐
    // leaves no line.
    EXPECT_EQ(readBytes(appFolder / "out.m3u"), "#EXTM3U\n#EXTINF:-1,全球电台 / 新闻 / 中国之声\nhttp://cnr/zgzs\n");
    EXPECT_EQ(dialogs.askedTexts(), QStringList{QStringLiteral("导出完毕：1 个电台。")});
}

TEST_F(MainWindowTransferTest, AFailedExportSaysSo)
{
    // The folder "missing" is never created, so the playlist can't be created inside it. The
    // message is compared by its start alone, since the path after it differs from run to run.
    dialogs.answerFile(playlistPath("missing/out.m3u"));
    trigger("exportStationsAction");
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs.asked()[0].text.startsWith(QStringLiteral("不能创建文件 ")));
}

TEST_F(MainWindowTransferTest, ImportMergesShowsAndSavesTheTree)
{
    // Each entry meets another rule. The first repeats an existing path with a new address, the
    // second names an existing group without the top node, and the third names no group and so
    // lands in 导入的电台. That makes two stations added and one already there.
    writeBytes(appFolder / "in.pls", "[playlist]\nFile1=http://elsewhere/\nTitle1=全球电台 / 新闻 / 中国之声\n"
                                     "File2=http://jazz/\nTitle2=音乐 / Jazz\nFile3=http://alone/\nTitle3=孤台\n");
    dialogs.answerFile(playlistPath("in.pls"));
    trigger("importStationsAction");
    EXPECT_EQ(shape(), QStringLiteral("全球电台[新闻[中国之声] 音乐[Jazz] 导入的电台[孤台]]"));
    // The file is read while the window is still open: an import saves the tree itself and doesn't
    // leave that to closing.
    EXPECT_EQ(readFile("dttree.dat"), QStringLiteral("2/全球电台\r\n\t0/新闻\r\n\t\t1/中国之声\r\n\t0/音乐\r\n\t\t1/Jazz\r\n"
                                                     "\t0/导入的电台\r\n\t\t1/孤台\r\n"));
    EXPECT_EQ(mainWindow->nowPlaying().lookupStation("Jazz"), "http://jazz/");
    EXPECT_EQ(mainWindow->nowPlaying().lookupStation(Gb18030Codec::fromUnicode(QStringLiteral("中国之声"))), "http://cnr/zgzs");
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].icon, MessageIcon::Information);
    EXPECT_EQ(dialogs.asked()[0].text, QStringLiteral("导入完毕：新增 2 个电台。\n1 个电台原来已有，保留原来的资料。"));
}

TEST_F(MainWindowTransferTest, ImportKeepsTheSelectedNode)
{
    named<StationTreeView>(*mainWindow, "stationTree")->selectNode(findNode(mainWindow->catalogue(), QStringLiteral("音乐")));
    writeBytes(appFolder / "in.m3u", "http://a/\n");
    dialogs.answerFile(playlistPath("in.m3u"));
    trigger("importStationsAction");
    // The text is compared, not the node's address, so the check also holds if an import builds
    // new nodes.
    EXPECT_EQ(nodeText(named<StationTreeView>(*mainWindow, "stationTree")->selectedNode()), QStringLiteral("音乐"));
}

TEST_F(MainWindowTransferTest, AFileThatIsNoPlaylistChangesNothing)
{
    // A valid list, made larger than any list of stations by a comment.
    const std::string tooLarge = "#EXTM3U\n#" + std::string(MaxPlaylistBytes, ' ') + "\nhttp://a/\n";
    // The three refusals differ: no playlist at all, a playlist without a station, and one over
    // the limit. The last has 9 bytes before the padding and 11 after it, so it is 20 bytes longer
    // than MaxPlaylistBytes.
    const std::pair<std::string, const char*> cases[] = {
        {"hello\nworld\n", "您选择的文件不是 M3U 或 PLS 播放列表，电台没有改变。"},
        {"#EXTM3U\n", "您选择的播放列表中没有电台，电台没有改变。"},
        {tooLarge, "您选择的播放列表大于 16 MB，电台没有改变。"},
    };
    // Taken once, before the loop, so damage done by one case can't become the expected state of
    // the next.
    const std::string tree = readBytes(appFolder / "dttree.dat");
    const std::string records = readBytes(appFolder / "dtlb.dat");
    const QString before = shape();
    for (const auto& [content, message] : cases) {
        SCOPED_TRACE(message);
        dialogs.clearAsked();
        writeBytes(appFolder / "bad.m3u", content);
        dialogs.answerFile(playlistPath("bad.m3u"));
        trigger("importStationsAction");
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.asked()[0].text, QString::fromUtf8(message));
        EXPECT_EQ(dialogs.asked()[0].icon, MessageIcon::Error);
        EXPECT_EQ(shape(), before);
        EXPECT_EQ(readBytes(appFolder / "dttree.dat"), tree);
        EXPECT_EQ(readBytes(appFolder / "dtlb.dat"), records);
    }
}

TEST_F(MainWindowTransferTest, ExportOverAReadOnlyFileIsRefusedAndTheFileStays)
{
    const std::string mine = "#EXTM3U\n#EXTINF:-1,Mine\nhttp://mine/\n";
    writeBytes(appFolder / "kept.m3u", mine);
    // Replacing a file by renaming another over it needs write permission on the folder, not on
    // the file. The test therefore checks that both the bytes and the mode survive.
    std::filesystem::permissions(appFolder / "kept.m3u", std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    dialogs.answerFile(playlistPath("kept.m3u"));
    trigger("exportStationsAction");
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.asked()[0].text,
              QStringLiteral("文件 %1 是只读的，电台没有导出，文件没有改变。").arg(playlistPath("kept.m3u")));
    EXPECT_EQ(readBytes(appFolder / "kept.m3u"), mine);
    EXPECT_EQ(std::filesystem::status(appFolder / "kept.m3u").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
}

TEST_F(MainWindowTransferTest, ImportIntoARecordFileCutShortKeepsTheStrayBytesAsideAndSaysWhere)
{
    // SetUp() stored one whole record. The 100 bytes put after it play the part of a record whose
    // writing was cut short.
    const std::string records = readBytes(appFolder / "dtlb.dat");
    const std::string stray(100, '\x07');
    writeBytes(appFolder / "dtlb.dat", records + stray);
    writeBytes(appFolder / "in.m3u", "#EXTM3U\n#EXTINF:-1,新闻 / 新台\nhttp://new/\n");
    dialogs.answerFile(playlistPath("in.m3u"));
    trigger("importStationsAction");
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].text,
              QStringLiteral("导入完毕：新增 1 个电台。\n电台资料文件的末尾有不完整的资料，已另存为 %1；新的电台资料写在最后一个完整的资料之后。")
                  .arg(playlistPath("dtlb.dat.bad")));
    EXPECT_EQ(readBytes(appFolder / "dtlb.dat.bad"), stray);
    // The old record and the new one, with nothing between them. Had the stray bytes stayed, the
    // size would be 100 more and the new record would not start on a record boundary.
    EXPECT_EQ(readBytes(appFolder / "dtlb.dat").size(), 2u * RecordLayout::Size);
    EXPECT_EQ(mainWindow->nowPlaying().lookupStation(Gb18030Codec::fromUnicode(QStringLiteral("新台"))), "http://new/");
    EXPECT_EQ(mainWindow->nowPlaying().lookupStation(Gb18030Codec::fromUnicode(QStringLiteral("中国之声"))), "http://cnr/zgzs");
}

TEST_F(MainWindowTransferTest, AnImportWhoseTreeCannotBeSavedAddsNoRecordEither)
{
    // A folder took the tree file's place after the start: the records
    // without their nodes would be stations no list shows.
    const std::string records = readBytes(appFolder / "dtlb.dat");
    const QString before = shape();
    std::filesystem::remove(appFolder / "dttree.dat");
    std::filesystem::create_directory(appFolder / "dttree.dat");
    writeBytes(appFolder / "in.m3u", "#EXTM3U\n#EXTINF:-1,新闻 / 新台\nhttp://new/\n");
    dialogs.answerFile(playlistPath("in.m3u"));
    trigger("importStationsAction");
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs.asked()[0].text.contains(QStringLiteral("是文件夹，不是普通文件"))) << dialogs.asked()[0].text.toStdString();
    // Whichever file an import writes first, a tree that can't be saved must leave the record file
    // as it was, byte for byte. The tree in memory has to stay unchanged too.
    EXPECT_EQ(readBytes(appFolder / "dtlb.dat"), records);
    EXPECT_EQ(shape(), before);
}

TEST_F(MainWindowTransferTest, CancelledDialogsDoNothing)
{
    const QString before = shape();
    // No answer is queued for either dialog, which the scripted dialogs treat as the user
    // cancelling.
    trigger("exportStationsAction");
    trigger("importStationsAction");
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(shape(), before);
}

TEST_F(MainWindowTransferTest, ExportThenImportIntoAnEmptyCatalogueKeepsEverything)
{
    dialogs.answerFile(playlistPath("all.m3u"));
    trigger("exportStationsAction");
    const std::string playlist = readBytes(appFolder / "all.m3u");

    // A second fixture with its own folder, dialogs and window. It has no tree file, so it starts
    // with just the built-in top node, and whatever else appears must come from the playlist.
    PlayerFixture other;
    MainWindow& empty = other.start();
    writeBytes(other.appFolder / "all.m3u", playlist);
    other.dialogs.answerFile(QString::fromStdString((other.appFolder / "all.m3u").string()));
    named<QAction>(empty, "importStationsAction")->trigger();
    // The top node is matched, not added a second time. 音乐 is absent because a playlist lists
    // stations, and that group had none.
    EXPECT_EQ(treeShape(empty.catalogue()), QStringLiteral("全球电台[新闻[中国之声]]"));
    EXPECT_EQ(empty.nowPlaying().lookupStation(Gb18030Codec::fromUnicode(QStringLiteral("中国之声"))), "http://cnr/zgzs");
}

} // namespace
