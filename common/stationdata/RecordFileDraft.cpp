/*
 * Keeps the target's original bytes in memory and a work copy on disk. The caller changes the copy
 * through path(), then commit reads it back and replaces the target; revert writes the original
 * bytes back if a later step fails.
 */
#include "common/stationdata/RecordFileDraft.h"

#include "platform/AtomicReplace.h"
#include "platform/FileErrors.h"

#include <fstream>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path workPathFor(const fs::path& target)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    // sizeof counts the closing NUL: 37 - 2 = 35, the index of the last character.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof letters) - 2);
    std::string suffix(SaveFileMarker);
    for (int i = 0; i < 6; ++i)
        suffix += letters[pick(random)];
    fs::path path = target;
    path += suffix;
    return path;
}

void writeWholeFile(const fs::path& path, const std::string& bytes)
{
    // A failed open or write leaves the stream failed, so the one check after flush covers them
    // too.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw FileCreateError(path);
}

} // namespace

RecordFileDraft::RecordFileDraft(fs::path target)
    : m_target(std::move(target))
{
    std::error_code error;
    if (fs::exists(m_target, error)) {
        m_held.emplace(m_target, ExclusiveFile::Mode::ReadOnly);
        m_original = m_held->readAll();
    }
    m_work = workPathFor(m_target);
    // The destructor does not run when the constructor throws, so the work file is removed here.
    try {
        writeWholeFile(m_work, m_original.value_or(std::string()));
    } catch (...) {
        fs::remove(m_work, error);
        throw;
    }
}

RecordFileDraft::~RecordFileDraft()
{
    std::error_code ignored;
    fs::remove(m_work, ignored);
}

void RecordFileDraft::commit()
{
    const std::string bytes = ExclusiveFile(m_work, ExclusiveFile::Mode::ReadOnly).readAll();
    if (!replaceFileAtomically(m_target, bytes))
        throw FileCreateError(m_target, errno);
    m_committed = true;
}

bool RecordFileDraft::revert() noexcept
{
    if (!m_committed)
        return true;
    try {
        std::error_code error;
        const bool reverted = m_original ? replaceFileAtomically(m_target, *m_original) : fs::remove(m_target, error);
        // Stays set after a failed attempt, so revert can be tried again.
        m_committed = !reverted;
        return reverted;
    } catch (...) {
        return false;
    }
}
