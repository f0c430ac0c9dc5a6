// The catalogue exported as a playlist and playlists merged into it: a round
// trip keeps every station, group and address; a merge removes and changes
// nothing the user has; a failed export leaves the file that was there.

#include "platform/FileErrors.h"
#include "platform/Gb18030Codec.h"
#include "player/transfer/CatalogueExport.h"
#include "player/transfer/CatalogueImport.h"
#include "player/transfer/PlaylistReader.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

namespace {

// Exports a catalogue to playlist text, imports playlists into it, and compares the tree, the
// record file and the counts with what is expected. The tree and the names in the records are held
// in GB18030 while exported playlists are UTF-8, so expected catalogue text goes through gb and
// expected playlists do not. An import has two halves: importPlaylist writes new records to the
// record file and returns a merged tree, which takes effect once it is loaded. The failure tests
// call importPlaylist directly and check that neither half has changed anything. A file size limit
// stands in for a full disk.
std::string gb(const char* utf8)
{
    return Gb18030Codec::fromUnicode(QString::fromUtf8(utf8));
}

// A catalogue in a folder of its own, from a tree text written in UTF-8.
class Folder {
public:
    // Without a tree text the catalogue starts with its top node alone, the state a first import
    // meets. Otherwise the text is turned into GB18030 before it is parsed, because the catalogue
    // keeps names in that encoding.
    explicit Folder(const char* tree = nullptr)
    {
        if (!tree) {
            catalogue.resetToTopNode();
            return;
        }
        TreeItems items;
        readTreeText(gb(tree), items);
        catalogue.load(items);
    }

    void addRecord(const char* name, const char* url)
    {
        // The file is opened in Keep mode on every call, so records already there stay and the new
        // one goes after them. It is closed when the call returns, before a test reads the file.
        StationRecordFile records(catalogue.recordFile(), StationRecordFile::Mode::Keep);
        records.appendRecord({gb(name), url, 0, ""});
    }

    std::vector<StationRecord> records() const
    {
        std::vector<StationRecord> all;
        std::error_code ignored;
        // A catalogue that has had no record added may have no file, which counts as an empty
        // list. The overload with an error code keeps a failed look-up from throwing out of a
        // helper.
        if (!std::filesystem::exists(catalogue.recordFile(), ignored))
            return all;
        StationRecordFile file(catalogue.recordFile(), StationRecordFile::Mode::ReadOnly);
        // Reading by index keeps file order, so a position in the result is the record's position
        // in the file.
        for (std::int64_t i = 0; i < file.recordCount(); ++i) {
            StationRecord rec;
            file.readRecordAt(i, rec);
            all.push_back(rec);
        }
        return all;
    }

    // Imports bytes and loads the result, as the window does.
    CatalogueImport import(std::string_view bytes)
    {
        // The returned tree has to be loaded, or the new records would be in the file with no
        // stations in the tree to show them.
        CatalogueImport result = importPlaylist(bytes, catalogue);
        catalogue.load(result.tree);
        return result;
    }

    std::string treeText() const { return writeTreeText(catalogue.treeItems()); }

    // The folder is declared before the catalogue that is built on its path, so it is made first
    // and removed last.
    TempDir dir;
    StationCatalogue catalogue{dir.path()};
};

// Tabs give the depth and the number before the first slash the kind: 0 for a group, 1 for a
// station, 2 for the top node. Everything after that slash is the name, so 1/AC/DC 台 is a station
// called AC/DC 台. Two names contain slashes on purpose, to test how paths are joined and split.
const char* const UserTree = "2/全球电台\r\n"
                             "\t0/新闻\r\n\t\t1/中国之声\r\n\t\t1/无记录台\r\n"
                             "\t0/音乐\r\n\t\t1/R&B\r\n\t\t0/摇滚 / 金属\r\n\t\t\t1/AC/DC 台\r\n"
                             "\t1/直属台\r\n";

class CatalogueTransfer : public ::testing::Test {
protected:
    // Records are added in tree order for four of the five stations; 无记录台 gets none. The order
    // matters to the round trip, which compares whole record lists.
    void SetUp() override
    {
        user.addRecord("中国之声", "http://cnr/zgzs.m3u8");
        user.addRecord("R&B", "http://rnb/stream.mp3?a=1,b=2");
        user.addRecord("AC/DC 台", "mms://acdc/live");
        user.addRecord("直属台", "http://top/");
    }

    Folder user{UserTree};
};

TEST_F(CatalogueTransfer, ExportsEveryStationWithItsGroupsInTreeOrder)
{
    const CatalogueExport result = exportCatalogue(user.catalogue);
    EXPECT_EQ(result.stations, 4);
    EXPECT_EQ(result.withoutRecord, 1); // 无记录台 has no address to write
    // Groups are joined by a slash with blanks around it, so the same sequence inside a name has
    // its slash doubled: 摇滚 / 金属 goes out as 摇滚 // 金属 and is read back as one group. The slash in
    // AC/DC has no blanks and stays single.
    EXPECT_EQ(result.playlist, "#EXTM3U\n"
                               "#EXTINF:-1,全球电台 / 新闻 / 中国之声\nhttp://cnr/zgzs.m3u8\n"
                               "#EXTINF:-1,全球电台 / 音乐 / R&B\nhttp://rnb/stream.mp3?a=1,b=2\n"
                               "#EXTINF:-1,全球电台 / 音乐 / 摇滚 // 金属 / AC/DC 台\nmms://acdc/live\n"
                               "#EXTINF:-1,全球电台 / 直属台\nhttp://top/\n");
}

TEST_F(CatalogueTransfer, ARoundTripIntoAnEmptyCatalogueKeepsEveryStationGroupAndAddress)
{
    Folder empty;
    const CatalogueImport result = empty.import(exportCatalogue(user.catalogue).playlist);
    EXPECT_EQ(result.added, 4);
    EXPECT_EQ(result.existing, 0);
    // 无记录台 is missing because a station without an address is not exported, and so cannot come
    // back.
    EXPECT_EQ(empty.treeText(), gb("2/全球电台\r\n"
                                   "\t0/新闻\r\n\t\t1/中国之声\r\n"
                                   "\t0/音乐\r\n\t\t1/R&B\r\n\t\t0/摇滚 / 金属\r\n\t\t\t1/AC/DC 台\r\n"
                                   "\t1/直属台\r\n"));
    EXPECT_EQ(empty.records(), user.records());
}

TEST_F(CatalogueTransfer, ARoundTripIntoTheSameCatalogueChangesNothing)
{
    const std::string tree = user.treeText();
    const std::string records = readBytes(user.catalogue.recordFile());
    const CatalogueImport result = user.import(exportCatalogue(user.catalogue).playlist);
    EXPECT_EQ(result.added, 0);
    EXPECT_EQ(result.existing, 4);
    EXPECT_EQ(user.treeText(), tree);
    // Equal bytes show that stations already present are not appended to the record file a second
    // time.
    EXPECT_EQ(readBytes(user.catalogue.recordFile()), records);
}

TEST_F(CatalogueTransfer, AMergeKeepsWhatTheUserHasAndAddsTheRest)
{
    const std::string recordsBefore = readBytes(user.catalogue.recordFile());
    // 中国之声 is already at that path, so it counts as existing and its new address is dropped. 新闻
    // without the top node still finds the group below it. 体育 and 足球 are created. A title without
    // a group goes into 导入的电台, and so does an entry without a title, named by its address without
    // the scheme and the last slash.
    const CatalogueImport result = user.import("#EXTM3U\n"
                                               "#EXTINF:-1,全球电台 / 新闻 / 中国之声\nhttp://elsewhere/zgzs\n"
                                               "#EXTINF:-1,新闻 / 经济之声\nhttp://cnr/jjzs\n"
                                               "#EXTINF:-1,体育 / 足球 / 五星\nhttp://five/\n"
                                               "#EXTINF:-1,孤台\nhttp://alone/\n"
                                               "http://stream.example.cn:8000/live/\n");
    EXPECT_EQ(result.added, 4);
    EXPECT_EQ(result.existing, 1);
    EXPECT_EQ(user.treeText(), gb("2/全球电台\r\n"
                                  "\t0/新闻\r\n\t\t1/中国之声\r\n\t\t1/无记录台\r\n\t\t1/经济之声\r\n"
                                  "\t0/音乐\r\n\t\t1/R&B\r\n\t\t0/摇滚 / 金属\r\n\t\t\t1/AC/DC 台\r\n"
                                  "\t1/直属台\r\n"
                                  "\t0/体育\r\n\t\t0/足球\r\n\t\t\t1/五星\r\n"
                                  "\t0/导入的电台\r\n\t\t1/孤台\r\n\t\t1/stream.example.cn:8000/live\r\n"));
    // The user's records stay byte for byte; new ones follow them.
    const std::string recordsAfter = readBytes(user.catalogue.recordFile());
    EXPECT_EQ(recordsAfter.substr(0, recordsBefore.size()), recordsBefore);
    const std::vector<StationRecord> records = user.records();
    // Four records from SetUp and four added make eight, so index 4 is the first new one and index
    // 7 the last.
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records[0].playUrl, "http://cnr/zgzs.m3u8");
    EXPECT_EQ(records[4], (StationRecord{gb("经济之声"), "http://cnr/jjzs", 0, ""}));
    EXPECT_EQ(records[7].name, "stream.example.cn:8000/live");
}

TEST_F(CatalogueTransfer, CutsLongNamesLeavesOutLongAddressesAndAddsADuplicateOnce)
{
    const std::string longName(60, 'n');
    const std::string longAddress = "http://a/" + std::string(100, 'x');
    // Names are cut to 40 bytes, so both titles of 60 letters become the same name and the third
    // entry is a duplicate even though its address differs. The second entry's address has 9 + 100
    // = 109 characters; it is left out whole and counted as too long, not cut, since a shortened
    // address would lead elsewhere.
    const CatalogueImport result = user.import("[playlist]\nFile1=http://n1\nTitle1=" + longName + "\nFile2="
                                               + longAddress + "\nTitle2=Long\nFile3=http://n2\nTitle3=" + longName
                                               + "\n");
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.tooLong, 1);
    const std::vector<StationRecord> records = user.records();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[4], (StationRecord{std::string(40, 'n'), "http://n1", 0, ""}));
    // The entry left out must not leave a station without a record in the tree either.
    EXPECT_EQ(user.catalogue.findByText("Long"), nullptr);
    EXPECT_NE(user.catalogue.findByText(std::string(40, 'n')), nullptr);
}

TEST_F(CatalogueTransfer, ReadsAListThatIsNotUtf8AsGb18030)
{
    // These bytes are not valid UTF-8, which makes the reader take them as GB18030. 音乐 then
    // matches the group the user already has, so 古典 goes into it.
    user.import(gb("#EXTM3U\n#EXTINF:-1,音乐 / 古典\nhttp://classic/\n"));
    const CatalogueNode* classic = user.catalogue.findByText(gb("古典"));
    ASSERT_NE(classic, nullptr);
    EXPECT_EQ(classic->parent()->text(), gb("音乐"));
}

TEST_F(CatalogueTransfer, StartsAPathAtATopLevelNodeItNames)
{
    // A station at the top level is no group to put stations in.
    Folder two("2/全球电台\r\n\t0/新闻\r\n0/孤立组\r\n1/独台\r\n");
    // 孤立组 is a top-level group, so 外面 goes straight into it. 其他 matches nothing and is created
    // under the top node. 独台 is a top-level station, so a new group of the same name is made under
    // the top node and the station stays as it is.
    two.import("#EXTM3U\n#EXTINF:-1,孤立组 / 外面\nhttp://out/\n#EXTINF:-1,其他 / 里面\nhttp://in/\n"
               "#EXTINF:-1,独台 / 下面\nhttp://below/\n");
    EXPECT_EQ(two.treeText(), gb("2/全球电台\r\n\t0/新闻\r\n\t0/其他\r\n\t\t1/里面\r\n\t0/独台\r\n\t\t1/下面\r\n"
                                 "0/孤立组\r\n\t1/外面\r\n1/独台\r\n"));
}

TEST_F(CatalogueTransfer, ABadListChangesNothing)
{
    const std::string tree = user.treeText();
    const std::string records = readBytes(user.catalogue.recordFile());
    // The two texts fail for different reasons: the first is no playlist, the second is one
    // without entries.
    for (const std::string_view bad : {std::string_view("just text\n"), std::string_view("#EXTM3U\n")}) {
        EXPECT_THROW(importPlaylist(bad, user.catalogue), PlaylistError);
        EXPECT_EQ(user.treeText(), tree);
        EXPECT_EQ(readBytes(user.catalogue.recordFile()), records);
    }
    Folder empty;
    EXPECT_THROW(importPlaylist("not a list", empty.catalogue), PlaylistError);
    // A refused list must not create the record file where there was none.
    EXPECT_FALSE(std::filesystem::exists(empty.catalogue.recordFile()));
}

// A file size limit for this process, as a full disk would set one; the
// signal it raises is ignored so that the write fails instead.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // The signal is ignored before the limit is lowered, so no write can meet the limit while
        // the signal would still end the process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_old;
        // The hard limit stays as it was, so the destructor can raise the soft one again without
        // special rights.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        // The steps are undone in reverse: the limit goes back first, while the signal is still
        // ignored.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would restore the limit and the handler a second time, perhaps while another limit is
    // in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int);
};

TEST_F(CatalogueTransfer, AFailedExportLeavesTheFileThatWasThere)
{
    TempDir out;
    const std::filesystem::path path = out / "电台.m3u";
    writeBytes(path, "#EXTM3U\n#EXTINF:-1,mine\nhttp://mine/\n");
    {
        // Sixteen bytes hold the header line and the start of the first entry, so the export
        // cannot be written whole. The inner block lifts the limit before the file is read and
        // results are reported.
        const FileSizeLimit full(16);
        EXPECT_THROW(exportCatalogueFile(user.catalogue, path), FileCreateError);
    }
    EXPECT_EQ(readBytes(path), "#EXTM3U\n#EXTINF:-1,mine\nhttp://mine/\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), std::filesystem::directory_iterator()), 1)
        << "no work file left behind";

    // With the limit gone the same call succeeds, so the failure came from the limit and the
    // existing file is no obstacle to an export.
    const CatalogueExport written = exportCatalogueFile(user.catalogue, path);
    EXPECT_EQ(readBytes(path), written.playlist);
}

TEST_F(CatalogueTransfer, AnImportThatCannotWriteTheRecordsChangesNothing)
{
    const std::string records = readBytes(user.catalogue.recordFile());
    {
        // The old records fit and leave 10 bytes, fewer than the new address alone needs, so the
        // new record cannot be completed.
        const FileSizeLimit full(records.size() + 10);
        EXPECT_THROW(importPlaylist("#EXTM3U\n#EXTINF:-1,新台\nhttp://new/\n", user.catalogue), FileCreateError);
    }
    EXPECT_EQ(readBytes(user.catalogue.recordFile()), records);
    // The one entry is the record file itself, which also shows that importPlaylist does not save
    // a tree in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(user.dir.path()), std::filesystem::directory_iterator()), 1)
        << "no work file left behind";
}

TEST_F(CatalogueTransfer, AnExportIntoAMissingFolderFails)
{
    TempDir out;
    EXPECT_THROW(exportCatalogueFile(user.catalogue, out / "missing" / "a.m3u"), FileCreateError);
}

} // namespace
