#pragma once
// The settings registry's store: one ".reg" text file, read whole and
// written whole by an atomic replacement, under a lock that every program of
// ours takes, so two writers never lose each other's values.

#include "platform/registry/RegistryDocument.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/types.h>

class RegistryStore {
public:
    // The file holds a few proxy values; a larger one is no file of ours to
    // parse at every stream's open, and is kept as it is.
    static constexpr std::uintmax_t MaxFileBytes = 1024 * 1024;

    explicit RegistryStore(std::filesystem::path file);

    // $XDG_CONFIG_HOME/ondalo/registry.reg (~/.config when unset).
    static std::filesystem::path defaultFile();
    const std::filesystem::path& file() const { return m_file; }

    // The stored values; empty when there is no file yet. Throws
    // RegistryReadError when the file cannot be read or is not understood,
    // RegistryFileRefusedError for one larger than MaxFileBytes or a pipe,
    // folder or device. The file is parsed again only when it changed since
    // the last read.
    RegistryDocument read() const;
    // How many times read() parsed the file.
    int parseCount() const { return m_parses; }

    // Moves a file that read() does not understand out of the way
    // ("registry.reg.bad", then ".bad1", …) so that writing starts afresh and
    // the user's file is kept. Returns where it went, empty when it was not moved.
    std::filesystem::path keepAside() const;

    // Reads the values, lets change alter them, and writes them back, all
    // under the lock. A file that is not understood is kept aside first.
    // Throws RegistryWriteError or RegistryFileRefusedError, leaving the
    // file as it was.
    void update(const std::function<void(RegistryDocument&)>& change);

    // Which version of the file was parsed last.
    struct FileStamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::time_t seconds = 0;
        long nanoseconds = 0;
        friend bool operator==(const FileStamp& a, const FileStamp& b)
        {
            return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size
                && a.seconds == b.seconds && a.nanoseconds == b.nanoseconds;
        }
    };

private:
    std::filesystem::path m_file;
    mutable std::optional<RegistryDocument> m_cached;
    mutable FileStamp m_cachedStamp;
    mutable int m_parses = 0;
};
