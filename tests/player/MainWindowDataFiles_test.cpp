// Data files that are not what they seem: a pipe, a folder or a device (or a
// link to one) in a data file's place, or a preferences file too large to
// read. The player starts, says which file it is and what, and closes without
// replacing it; the tree file's NUL box says where the original went; and a
// change of the catalogue that a kill cut short is mended at the start.

#include "common/ProfileFile.h"
#include "common/StationRecordFile.h"
#include "platform/InterfaceLanguage.h"
#include "tests/platform/SpecialFiles.h"
#include "tests/player/PlayerFixture.h"
#include "tests/player/TreeShape.h"

#include <gtest/gtest.h>

namespace {

const char* const Tree = "2/全球电台\r\n\t0/新闻\r\n";

// The files the player reads or writes, and whether its closing writes them.
struct DataFile {
    const char* name;
    bool savedOnClose;
};
const DataFile DataFiles[] = {
    {"dttree.dat", true}, {"dtlb.dat", false}, {"Ondalo.ini", true}, {"registry.reg", false}, {"slist.dat", false},
};

} // namespace

TEST(MainWindowDataFiles, SpecialFilesAreReportedAndNeverReplaced)
{
    for (const DataFile& file : DataFiles) {
        for (const SpecialFileCase& c : specialFileCases()) {
            SCOPED_TRACE(std::string(file.name) + " as " + c.what);
            PlayerFixture player;
            if (std::string_view(file.name) != "dttree.dat")
                player.writeFile("dttree.dat", QString::fromUtf8(Tree));
            const auto path = player.appPath(file.name);
            c.make(path);
            const std::string before = describeFile(path);

            MainWindow& form = player.start();
            ASSERT_EQ(player.dialogs.asked().size(), 1u) << player.dialogs.askedTexts().join(QLatin1Char('|')).toStdString();
            const QString text = player.dialogs.asked().front().text;
            EXPECT_TRUE(text.contains(QString::fromStdString(path.string()))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("不是普通文件"))) << text.toStdString();
            EXPECT_EQ(player.dialogs.asked().front().icon, MessageIcon::Error);

            // A close that would write it reports the refusal and asks.
            player.dialogs.clearAsked();
            if (file.savedOnClose)
                player.dialogs.answer({MessageResult::Ok, MessageResult::Yes});
            EXPECT_TRUE(form.close());
            EXPECT_EQ(player.dialogs.asked().size(), file.savedOnClose ? 2u : 0u);
            EXPECT_EQ(describeFile(path), before);
        }
    }
}

TEST(MainWindowDataFiles, PreferenceFilesTooLargeToReadAreReportedAndKept)
{
    const struct {
        const char* name;
        std::uintmax_t limit;
        bool savedOnClose;
    } cases[] = {
        {"Ondalo.ini", ProfileFile::MaxFileBytes, true},
        {"registry.reg", RegistryStore::MaxFileBytes, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerFixture player;
        player.writeFile("dttree.dat", QString::fromUtf8(Tree));
        const std::string large = "[mainForm]\r\nLeft=10\r\n" + std::string(c.limit, ';') + "\r\n";
        writeBytes(player.appPath(c.name), large);

        MainWindow& form = player.start();
        ASSERT_EQ(player.dialogs.asked().size(), 1u);
        EXPECT_EQ(player.dialogs.asked().front().text,
                  QStringLiteral("文件 %1 大于 %2 字节，程序不读取也不改写它.")
                      .arg(QString::fromStdString(player.appPath(c.name).string()))
                      .arg(c.limit));
        player.dialogs.clearAsked();
        if (c.savedOnClose)
            player.dialogs.answer({MessageResult::Ok, MessageResult::Yes});
        EXPECT_TRUE(form.close());
        EXPECT_EQ(readBytes(player.appPath(c.name)), large) << "kept byte for byte";
    }
}

TEST(MainWindowDataFiles, TheNulBoxIsInTheInterfaceLanguageAndSaysWhereTheOriginalWent)
{
    const std::string tree = std::string("2/All\r\n\t0/News\r\n\t\t1/A\0\0", 23) + "\r\n\t0/More\r\n";
    for (const auto choice : {InterfaceLanguage::Choice::Chinese, InterfaceLanguage::Choice::English}) {
        const InterfaceLanguage language(choice);
        PlayerFixture player;
        writeBytes(player.appPath("dttree.dat"), tree);
        player.start();
        const QString path = QString::fromStdString(player.appPath("dttree.dat").string());
        const QString expected = choice == InterfaceLanguage::Choice::Chinese
            ? QStringLiteral("文件 %1 第 3 行含有空字符，其后的电台列表未能读出。原文件已另存为 %1.bad.").arg(path)
            : QStringLiteral("Line 3 of the file %1 holds a NUL character; the stations after it could not be read. "
                             "The original file was kept as %1.bad.")
                  .arg(path);
        EXPECT_EQ(player.dialogs.askedTexts(), QStringList{expected});
        EXPECT_EQ(readBytes(player.appPath("dttree.dat.bad")), tree);
    }
}

TEST(MainWindowDataFiles, AChangeOfTheCatalogueCutShortIsCompletedOrUndoneAtTheStartWhichSaysSo)
{
    // What a kill during an import leaves: new records with the old tree and
    // the journal naming the new tree (after the commit), or new files
    // without a journal (before it).
    const std::string oldRecords = packRecord({"Old", "http://old/", 0, ""});
    const std::string newRecords = oldRecords + packRecord({"New", "http://new/", 0, ""});
    const std::string oldTree = "2/All\r\n\t0/News\r\n\t\t1/Old\r\n";
    const std::string newTree = oldTree + "\t\t1/New\r\n";
    const struct {
        const char* what;
        bool journal;
        const char* shape;
        const char* message;
    } cases[] = {
        {"committed", true, "All[News[Old New]]", "上次对电台列表的修改在保存时被中断，已在启动时完成保存。"},
        {"not committed", false, "All[News[Old]]", "上次对电台列表的修改在保存前被中断，已撤销，电台列表保持原样。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerFixture player;
        writeBytes(player.appPath("dttree.dat"), oldTree);
        writeBytes(player.appPath("dttree.dat.ondalo-next"), newTree);
        if (c.journal) {
            writeBytes(player.appPath("dtlb.dat"), newRecords);
            writeBytes(player.appPath("dttree.dat.ondalo-journal"),
                       "dtlb.dat.ondalo-next dtlb.dat\ndttree.dat.ondalo-next dttree.dat\n");
        } else {
            writeBytes(player.appPath("dtlb.dat"), oldRecords);
            writeBytes(player.appPath("dtlb.dat.ondalo-next"), newRecords);
        }
        MainWindow& form = player.start();
        EXPECT_EQ(player.dialogs.askedTexts(), QStringList{QString::fromUtf8(c.message)});
        ASSERT_EQ(player.dialogs.asked().size(), 1u);
        EXPECT_EQ(player.dialogs.asked().front().icon, MessageIcon::Information);
        EXPECT_EQ(treeShape(form.catalogue()), QString::fromUtf8(c.shape));
        EXPECT_EQ(readBytes(player.appPath("dttree.dat")), c.journal ? newTree : oldTree);
        EXPECT_EQ(readBytes(player.appPath("dtlb.dat")), c.journal ? newRecords : oldRecords);
        for (const char* left : {"dttree.dat.ondalo-next", "dtlb.dat.ondalo-next", "dttree.dat.ondalo-journal"})
            EXPECT_FALSE(std::filesystem::exists(player.appPath(left))) << left;
    }
}
