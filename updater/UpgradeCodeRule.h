#pragma once
// Which files of a program upgrade are code, and what code must be to be
// installed. Code runs as the user, so it comes only from a server whose
// certificate was checked; a program or library must also arrive whole and
// built for this machine. Code is known by what it is, not only by the
// execute bit of the file it replaces: the two programs, shared libraries,
// ELF files and scripts by their first bytes, Qt's configuration file,
// desktop entries, and anything inside a folder that Qt or GStreamer loads
// plugins from. A list naming a file in such a folder is refused whole,
// unless the program ships that folder itself.
// Plain C++, no Qt.

#include "platform/ElfFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UpgradeCodeRule {
public:
    // machine: the running program's, which a downloaded program or library
    // must match (none: no ELF file is accepted). shippedPluginFolders: the
    // plugin folder names the program ships itself.
    explicit UpgradeCodeRule(std::optional<ElfMachine> machine, std::vector<std::string> shippedPluginFolders = {});

    // Whether the upgrade list may not name this file at all.
    bool refusesName(std::string_view name) const;

    // Whether the name alone says the file is code.
    static bool isCodeName(std::string_view name);

    // Whether a file may be fetched: code (by its name, or because it
    // replaces an executable) only from a checked https server.
    bool mayFetch(std::string_view name, bool replacesExecutable, bool secureServer) const;

    // Whether a fetched file may be installed, from its first bytes (at
    // least ElfHeadSize of them when the file has so many) and its size.
    // replacesElf: the file it replaces is an ELF file.
    bool acceptsBody(std::string_view name, std::string_view head, std::uint64_t size, bool replacesElf,
                     bool secureServer) const;

private:
    bool isShipped(std::string_view folder) const;

    std::optional<ElfMachine> m_machine;
    std::vector<std::string> m_shippedPluginFolders;
};
