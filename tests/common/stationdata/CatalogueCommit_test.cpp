// The catalogue's two files changed as one: a commit ended by a kill after
// any step, a torn state left on disk, and what the next start makes of it.
// The kill is real: the commit runs in a child process that ends with
// _exit() at the step, with no unwinding and no clean-up.

#include "common/stationdata/CatalogueCommit.h"
#include "platform/ExclusiveFileChecks.h"
#include "platform/FileErrors.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

namespace fs = std::filesystem;

namespace {

const std::string OldRecords(247, 'o');
const std::string NewRecords = OldRecords + std::string(247, 'n');
const TreeItems OldTree{{0, "2/Top"}, {1, "0/Old"}};
const TreeItems NewTree{{0, "2/Top"}, {1, "0/Old"}, {1, "1/New"}};

class CatalogueCommitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeBytes(folder / "dtlb.dat", OldRecords);
        writeBytes(folder / "dttree.dat", writeTreeText(OldTree));
    }

    std::string records() const { return readBytes(folder / "dtlb.dat"); }
    std::string tree() const { return readBytes(folder / "dttree.dat"); }
    // Every name in the folder: no journal or new file is left behind.
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            found.insert(entry.path().filename().string());
        return found;
    }

    TempDir folder;
};

const std::set<std::string> CatalogueOnly{"dtlb.dat", "dttree.dat"};

TEST_F(CatalogueCommitTest, AKillAfterAnyStepLeavesBothOldFilesOrBothNewOnesAfterTheNextStart)
{
    const struct {
        CatalogueCommitStep step;
        CatalogueRepair repair;
        bool isNew;
    } cases[] = {
        {CatalogueCommitStep::RecordsWritten, CatalogueRepair::Undone, false},
        {CatalogueCommitStep::TreeWritten, CatalogueRepair::Undone, false},
        {CatalogueCommitStep::Committed, CatalogueRepair::Completed, true},
        {CatalogueCommitStep::RecordsRenamed, CatalogueRepair::Completed, true}, // the torn state: new records, old tree
        {CatalogueCommitStep::TreeRenamed, CatalogueRepair::Completed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        SetUp();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                commitCatalogue(folder.path(), NewRecords, NewTree, [&c](CatalogueCommitStep reached) {
                    if (reached == c.step)
                        ::_exit(0);
                });
            } catch (...) {
            }
            ::_exit(1); // never reached the step
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        EXPECT_EQ(finishCatalogueCommit(folder.path()), c.repair);
        EXPECT_EQ(records(), c.isNew ? NewRecords : OldRecords);
        EXPECT_EQ(tree(), writeTreeText(c.isNew ? NewTree : OldTree));
        EXPECT_EQ(names(), CatalogueOnly);
        EXPECT_EQ(finishCatalogueCommit(folder.path()), CatalogueRepair::None); // once is enough
    }
}

TEST_F(CatalogueCommitTest, ATornStateOnDiskIsCompletedFromItsJournal)
{
    // A kill between the two renames: the records are new, the tree is old,
    // and the journal still names the new tree beside it.
    writeBytes(folder / "dtlb.dat", NewRecords);
    writeBytes(folder / "dttree.dat.ondalo-next", writeTreeText(NewTree));
    writeBytes(folder / "dttree.dat.ondalo-journal",
               "dtlb.dat.ondalo-next dtlb.dat\ndttree.dat.ondalo-next dttree.dat\n");
    EXPECT_EQ(finishCatalogueCommit(folder.path()), CatalogueRepair::Completed);
    EXPECT_EQ(records(), NewRecords);
    EXPECT_EQ(tree(), writeTreeText(NewTree));
    EXPECT_EQ(names(), CatalogueOnly);
}

TEST_F(CatalogueCommitTest, AJournalWeDidNotWriteRenamesNothingAndIsKept)
{
    writeBytes(folder / "dttree.dat.ondalo-next", writeTreeText(NewTree));
    for (const std::string journal : {"dttree.dat.ondalo-next Ondalo\n", "dttree.dat.ondalo-next dttree.dat\ngarbage", ""}) {
        SCOPED_TRACE(journal);
        writeBytes(folder / "dttree.dat.ondalo-journal", journal);
        EXPECT_EQ(finishCatalogueCommit(folder.path()), CatalogueRepair::Failed);
        EXPECT_EQ(tree(), writeTreeText(OldTree));
        EXPECT_EQ(readBytes(folder / "dttree.dat.ondalo-journal"), journal);
        // Nor does a new change go in over it.
        EXPECT_THROW(commitCatalogue(folder.path(), NewRecords, NewTree), FileCreateError);
        EXPECT_EQ(records(), OldRecords);
    }
}

TEST_F(CatalogueCommitTest, ACommitReplacesBothKeepsTheirPermissionsAndLeavesNothingBeside)
{
    fs::permissions(folder / "dtlb.dat", fs::perms::owner_read | fs::perms::owner_write);
    commitCatalogue(folder.path(), NewRecords, NewTree);
    EXPECT_EQ(records(), NewRecords);
    EXPECT_EQ(tree(), writeTreeText(NewTree));
    EXPECT_EQ(fs::status(folder / "dtlb.dat").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(names(), CatalogueOnly);

    // Without records only the tree changes.
    commitCatalogue(folder.path(), std::nullopt, OldTree);
    EXPECT_EQ(records(), NewRecords);
    EXPECT_EQ(tree(), writeTreeText(OldTree));
}

TEST_F(CatalogueCommitTest, AFolderInEitherPlaceIsRefusedBeforeAnythingIsWritten)
{
    for (const char* name : {"dttree.dat", "dtlb.dat"}) {
        SCOPED_TRACE(name);
        TempDir other;
        writeBytes(other / "dtlb.dat", OldRecords);
        writeBytes(other / "dttree.dat", writeTreeText(OldTree));
        fs::remove(other / name);
        fs::create_directory(other / name);
        EXPECT_THROW(commitCatalogue(other.path(), NewRecords, NewTree), SpecialFileError);
        EXPECT_TRUE(fs::is_directory(other / name));
        for (const std::string file : {"dtlb.dat", "dttree.dat"}) {
            if (file != name) {
                EXPECT_EQ(readBytes(other / file), file == "dtlb.dat" ? OldRecords : writeTreeText(OldTree));
            }
        }
        EXPECT_EQ(finishCatalogueCommit(other.path()), CatalogueRepair::None);
    }
}

} // namespace
