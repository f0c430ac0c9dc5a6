#pragma once
// The settings registry's store: one ".reg" text file, read whole and
// written whole by an atomic replacement, under a lock that every program of
// ours takes, so two writers never lose each other's values.

#include "RegistryDocument.h"

#include <filesystem>
#include <functional>

class RegistryStore {
public:
    explicit RegistryStore(std::filesystem::path file);

    // $XDG_CONFIG_HOME/ondalo/registry.reg (~/.config when unset).
    static std::filesystem::path defaultFile();
    const std::filesystem::path& file() const { return m_file; }

    // The stored values; empty when there is no file yet. Throws
    // RegistryReadError when the file cannot be read or is not understood.
    RegistryDocument read() const;

    // Moves a file that read() does not understand out of the way
    // ("registry.reg.bad", then ".bad1", …) so that writing starts afresh and
    // the user's file is kept. Returns where it went, empty when it was not moved.
    std::filesystem::path keepAside() const;

    // Reads the values, lets change alter them, and writes them back, all
    // under the lock. A file that is not understood is kept aside first.
    // Throws RegistryWriteError, leaving the file as it was.
    void update(const std::function<void(RegistryDocument&)>& change);

private:
    std::filesystem::path m_file;
};
