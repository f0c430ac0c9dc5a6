#pragma once
// What an upgrade needs to know of an ELF file (a program or a shared
// library): whether bytes begin one, which machine it is built for, and
// whether the header tables it announces lie inside the file, which a
// download cut short or padded from another file seldom gets right.
// Plain C++ on glibc's <elf.h>: the few fields we read need no ELF library.

#include <cstdint>
#include <optional>
#include <string_view>

// The identity that must match the running program's for a file to run here.
struct ElfMachine {
    unsigned char fileClass = 0; // 32 or 64 bits
    unsigned char byteOrder = 0;
    std::uint16_t machine = 0;

    friend bool operator==(const ElfMachine& a, const ElfMachine& b)
    {
        return a.fileClass == b.fileClass && a.byteOrder == b.byteOrder && a.machine == b.machine;
    }
};

// How many of a file's first bytes the functions below need at most.
inline constexpr std::size_t ElfHeadSize = 64;

// Whether the bytes begin with the ELF magic number.
bool startsAsElf(std::string_view head);

// The machine of an ELF header in this program's byte order; none for
// anything else (another byte order included: it cannot run here).
std::optional<ElfMachine> elfMachineOf(std::string_view head);

// Whether head (the file's first bytes) and fileSize make a whole ELF
// program or shared library for machine: the header is there, its type is
// an executable or a shared object, and its program and section header
// tables, of the entry sizes this class has, lie inside the file.
bool isCompleteElfFile(std::string_view head, std::uint64_t fileSize, const ElfMachine& machine);
