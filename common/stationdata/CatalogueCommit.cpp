/*
 * Replaces the record file and the tree file as one change, and completes or undoes a change that
 * was cut short. commitCatalogue stages the new files, writes the journal and renames;
 * finishCatalogueCommit looks at what such a run left behind. Both work under FolderLock and hand
 * a journal they find to completePending. The journal alone decides the direction: before it
 * appears the staged files may be deleted, after it they may only be renamed into place.
 */
#include "common/stationdata/CatalogueCommit.h"

#include "common/StationCatalogue.h"
#include "platform/AtomicReplace.h"
#include "platform/ExclusiveFileChecks.h"
#include "platform/FileErrors.h"
#include "platform/FileHandle.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view StagedSuffix = ".ondalo-next";
constexpr std::string_view JournalSuffix = ".ondalo-journal";

// The files a change may replace, in the order they are renamed.
const std::vector<std::string>& catalogueFiles()
{
    // readJournal matches lines in this same order, so a journal written in another order would be
    // refused.
    static const std::vector<std::string> names{StationCatalogue::RecordFileName, StationCatalogue::TreeFileName};
    return names;
}

// Staged name, blank, final name. readJournal rebuilds these lines to compare them, so writer and
// reader share this one format.
std::string journalLine(const std::string& name)
{
    return stagedCataloguePath(name).string() + ' ' + name + '\n';
}

// Held while a change is made or repaired: one program at a time.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder)
        : m_handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_handle.get() < 0)
            throw FileOpenError(folder);
        // flock waits for another holder to let go; a signal that interrupts the wait only starts
        // it again.
        int locked;
        do
            locked = ::flock(m_handle.get(), LOCK_EX);
        while (locked != 0 && errno == EINTR);
    }
    // The renames and removals reach the disk; a kill needs none of it, a power cut does.
    void flush() const { ::fsync(m_handle.get()); }

private:
    FileHandle m_handle;
};

// Writes bytes to path and flushes them, with the permissions of keepModeOf
// (0644 when there is none). Throws FileCreateError naming keepModeOf.
void writeStagedFile(const fs::path& path, const std::string& bytes, const fs::path& keepModeOf)
{
    struct stat old {};
    const mode_t mode = ::stat(keepModeOf.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    // O_NOFOLLOW makes the open fail on a link under the staged name instead of writing through
    // it. The umask can narrow the mode given here, so fchmod sets it again exactly.
    const FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode));
    if (file.get() < 0)
        throw FileCreateError(keepModeOf, errno);
    ::fchmod(file.get(), mode);
    if (!writeAll(file.get(), bytes)) {
        // Saved first, as unlink may overwrite errno.
        const int cause = errno;
        ::unlink(path.c_str());
        throw FileCreateError(keepModeOf, cause);
    }
    // The bytes must be on disk before a journal names this file, or a power cut could leave a
    // commit that renames an incomplete file into place.
    if (::fsync(file.get()) != 0) {
        const int cause = errno;
        ::unlink(path.c_str());
        throw FileCreateError(keepModeOf, cause);
    }
}

// The names the journal lists, in order; nothing when it is not one we wrote.
std::optional<std::vector<std::string>> readJournal(const fs::path& journal)
{
    std::string text;
    try {
        text = readRegularFile(journal, 4096);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    std::size_t at = 0;
    // Each known line is accepted at most once, at the current position. Records then tree, or
    // either alone, uses up the whole text; tree then records matches only the tree line, leaves
    // at short of the end and is refused.
    for (const std::string& name : catalogueFiles()) {
        const std::string line = journalLine(name);
        if (text.compare(at, line.size(), line) == 0) {
            names.push_back(name);
            at += line.size();
        }
    }
    if (at != text.size() || names.empty())
        return std::nullopt; // names no other file: a journal never renames anything else
    return names;
}

bool isPresent(const fs::path& path)
{
    // symlink_status looks at the name itself, so a link whose target is gone still counts as
    // present.
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Under the lock: renames what the journal still names, then removes it.
CatalogueRepair completePending(const fs::path& folder, const FolderLock& lock)
{
    const fs::path journal = catalogueJournalPath(folder);
    const std::optional<std::vector<std::string>> names = readJournal(journal);
    if (!names)
        return CatalogueRepair::Failed;
    for (const std::string& name : *names) {
        const fs::path staged = folder / stagedCataloguePath(name);
        if (!isPresent(staged))
            continue; // renamed already
        if (::rename(staged.c_str(), (folder / name).c_str()) != 0)
            return CatalogueRepair::Failed;
    }
    // The renames go to disk before the journal goes away; otherwise a power cut could keep the
    // removal but lose a rename, with nothing left to complete it.
    lock.flush();
    std::error_code error;
    fs::remove(journal, error);
    lock.flush();
    return error ? CatalogueRepair::Failed : CatalogueRepair::Completed;
}
} // namespace

fs::path catalogueJournalPath(const fs::path& folder)
{
    fs::path path = folder / StationCatalogue::TreeFileName;
    path += std::string(JournalSuffix);
    return path;
}

fs::path stagedCataloguePath(const fs::path& file)
{
    fs::path path = file;
    path += std::string(StagedSuffix);
    return path;
}

void commitCatalogue(const fs::path& folder, const std::optional<std::string>& records, const TreeItems& tree,
                     const CatalogueCommitProbe& probe)
{
    // Built before any file is touched, because writeTreeText throws on a negative level.
    const std::string treeText = writeTreeText(tree);
    // Called outside the try block below, so a probe that throws leaves the staged files lying
    // there, as a kill would.
    const auto reached = [&probe](CatalogueCommitStep step) {
        if (probe)
            probe(step);
    };
    const fs::path recordPath = folder / StationCatalogue::RecordFileName;
    const fs::path treePath = folder / StationCatalogue::TreeFileName;
    // A pipe, folder or device in a file's place stays: nothing is written.
    if (records)
        refuseSpecialFile(recordPath);
    refuseSpecialFile(treePath);

    const FolderLock lock(folder);
    // A pending change uses the same staged names, so it has to be finished before new files are
    // written over them.
    if (isPresent(catalogueJournalPath(folder)) && completePending(folder, lock) == CatalogueRepair::Failed)
        throw FileCreateError(catalogueJournalPath(folder));

    // Only files staged by this call are listed, so a staged record file left by an earlier run is
    // not renamed when records is empty.
    std::vector<std::string> names;
    if (records) {
        writeStagedFile(stagedCataloguePath(recordPath), *records, recordPath);
        names.push_back(StationCatalogue::RecordFileName);
        reached(CatalogueCommitStep::RecordsWritten);
    }
    try {
        writeStagedFile(stagedCataloguePath(treePath), treeText, treePath);
    } catch (...) {
        // The error code overload does not throw, so the exception that is rethrown stays the one
        // from the write.
        std::error_code ignored;
        fs::remove(stagedCataloguePath(recordPath), ignored);
        throw;
    }
    names.push_back(StationCatalogue::TreeFileName);
    reached(CatalogueCommitStep::TreeWritten);

    std::string journal;
    for (const std::string& name : names)
        journal += journalLine(name);
    if (!replaceFileAtomically(catalogueJournalPath(folder), journal)) {
        const int cause = errno;
        std::error_code ignored;
        fs::remove(stagedCataloguePath(recordPath), ignored);
        fs::remove(stagedCataloguePath(treePath), ignored);
        throw FileCreateError(records ? recordPath : treePath, cause);
    }
    // The journal's name reaches the disk before the first rename, so no power cut can show one
    // new file without the journal that explains it.
    lock.flush();
    reached(CatalogueCommitStep::Committed);

    for (const std::string& name : names) {
        const fs::path target = folder / name;
        if (::rename(stagedCataloguePath(target).c_str(), target.c_str()) != 0)
            throw FileCreateError(target, errno); // the journal stays: the next start completes it
        reached(name == StationCatalogue::RecordFileName ? CatalogueCommitStep::RecordsRenamed
                                                         : CatalogueCommitStep::TreeRenamed);
    }
    lock.flush();
    // A journal that stays behind does no harm: completePending finds no staged file for its
    // names, skips them and removes it.
    std::error_code ignored;
    fs::remove(catalogueJournalPath(folder), ignored);
}

CatalogueRepair finishCatalogueCommit(const fs::path& folder)
{
    std::error_code notThere;
    // A missing folder has nothing to repair; without this check FolderLock would throw and the
    // result would be Failed.
    if (!fs::is_directory(folder, notThere))
        return CatalogueRepair::None;
    try {
        const FolderLock lock(folder);
        if (isPresent(catalogueJournalPath(folder)))
            return completePending(folder, lock);
        bool removed = false;
        for (const std::string& name : catalogueFiles()) {
            std::error_code error;
            // The removal stands left of the ||, so it runs for both names even after the first
            // one succeeded.
            removed = fs::remove(folder / stagedCataloguePath(name), error) || removed;
        }
        if (removed)
            lock.flush();
        return removed ? CatalogueRepair::Undone : CatalogueRepair::None;
    } catch (const std::exception&) {
        return CatalogueRepair::Failed;
    }
}
