#include "platform/registry/RegistryStore.h"

#include "platform/AtomicReplace.h"
#include "platform/ExclusiveFileChecks.h"
#include "platform/registry/RegistryErrors.h"
#include "platform/UserConfigFolder.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The writers' lock: a file of its own, because the store file itself is
// replaced by a new one at every write.
class StoreLock {
public:
    explicit StoreLock(const std::filesystem::path& file)
    {
        auto lockPath = file;
        lockPath += ".lock";
        m_handle = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_handle < 0)
            return;
        // Another program of ours holds it only for one read and write.
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (::flock(m_handle, LOCK_EX | LOCK_NB) == 0) {
                m_locked = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~StoreLock()
    {
        if (m_handle >= 0)
            ::close(m_handle);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    bool locked() const { return m_locked; }

private:
    int m_handle = -1;
    bool m_locked = false;
};

} // namespace

RegistryStore::RegistryStore(std::filesystem::path file)
    : m_file(std::move(file))
{
}

std::filesystem::path RegistryStore::defaultFile()
{
    return userConfigFolder() / "registry.reg";
}

namespace {

// What tells one version of the file from another: every write replaces it
// by a new file (a new inode), and a hand edit changes its time or size.
RegistryStore::FileStamp stampOf(const std::filesystem::path& file)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return {};
    return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

} // namespace

RegistryDocument RegistryStore::read() const
{
    const FileKindOf found = fileKindOf(m_file);
    if (found.kind == FileKind::Missing)
        return {};
    // The same file as last time gives what it gave then, without a second parse.
    const FileStamp stamp = stampOf(m_file);
    if (m_cached && stamp.exists && stamp == m_cachedStamp)
        return *m_cached;
    m_cached.reset();
    std::string text;
    try {
        text = readRegularFile(m_file, MaxFileBytes);
    } catch (const SpecialFileError& refused) {
        throw RegistryFileRefusedError(refused.what());
    } catch (const FileTooLargeError& refused) {
        throw RegistryFileRefusedError(refused.what());
    } catch (const std::exception&) {
        throw RegistryReadError("cannot read " + m_file.string());
    }
    ++m_parses;
    try {
        m_cached = RegistryDocument::parse(text);
    } catch (const RegistryParseError& parseError) {
        throw RegistryParseError(parseError.line(), m_file.string() + ": " + parseError.what());
    }
    m_cachedStamp = stamp;
    return *m_cached;
}

std::filesystem::path RegistryStore::keepAside() const
{
    std::error_code error;
    if (!std::filesystem::exists(m_file, error))
        return {};
    const auto kept = unusedAsideName(m_file);
    std::filesystem::rename(m_file, kept, error);
    return error ? std::filesystem::path() : kept;
}

void RegistryStore::update(const std::function<void(RegistryDocument&)>& change)
{
    std::error_code error;
    std::filesystem::create_directories(m_file.parent_path(), error);
    const StoreLock lock(m_file);
    if (!lock.locked())
        throw RegistryWriteError("cannot lock " + m_file.string());
    RegistryDocument document;
    try {
        document = read();
    } catch (const RegistryParseError&) {
        if (keepAside().empty())
            throw RegistryWriteError("cannot keep aside the unreadable " + m_file.string());
    } catch (const RegistryFileRefusedError&) {
        throw;
    } catch (const RegistryReadError&) {
        // Unreadable but perhaps whole: never replaced by less than it held.
        throw RegistryWriteError("cannot read " + m_file.string());
    }
    change(document);
    m_cached.reset();
    if (!replaceFileAtomically(m_file, document.toText()))
        throw RegistryWriteError("cannot write " + m_file.string());
}
