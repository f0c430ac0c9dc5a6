#pragma once
// A record file changed as a whole: the changes go into a copy beside it,
// which replaces it in one step once the whole job has succeeded. Until then
// the file stays byte for byte as it was, and a job that fails or is aborted
// leaves no trace of its changes. Plain C++, no Qt.

#include "platform/ExclusiveFile.h"

#include <filesystem>
#include <optional>
#include <string>

class RecordFileDraft {
public:
    // Copies target (nothing when there is none) to a work file beside it,
    // named as the atomic replacement names its own so that one left by a
    // crash is cleaned up as theirs are. target is held meanwhile, so no
    // other program of ours writes it. Throws FileOpenError, FileCreateError.
    explicit RecordFileDraft(std::filesystem::path target);
    // Removes the work file.
    ~RecordFileDraft();
    RecordFileDraft(const RecordFileDraft&) = delete;
    RecordFileDraft& operator=(const RecordFileDraft&) = delete;

    // The copy to change.
    const std::filesystem::path& path() const { return m_work; }

    // Replaces target with the copy in one step, keeping its permissions.
    // Throws FileCreateError, target then as it was.
    void commit();
    // After commit, when a later step of the job failed: puts target back as
    // it was (removed when there was none). False when that failed too.
    [[nodiscard]] bool revert() noexcept;

private:
    std::filesystem::path m_target;
    std::filesystem::path m_work;
    std::optional<ExclusiveFile> m_held;   // target, while the draft lives
    std::optional<std::string> m_original; // nothing: there was no target
    bool m_committed = false;
};
