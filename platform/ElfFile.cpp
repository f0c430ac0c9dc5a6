#include "platform/ElfFile.h"

#include <elf.h>

#include <cstring>

namespace {

unsigned char hostByteOrder()
{
    const std::uint16_t probe = 1;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 1 ? ELFDATA2LSB : ELFDATA2MSB;
}

// Whether a table of count entries of entrySize bytes at offset lies inside
// a file of fileSize bytes; an empty table always does.
bool tableFits(std::uint64_t offset, std::uint64_t count, std::uint64_t entrySize, std::uint64_t expectedEntrySize,
               std::uint64_t fileSize)
{
    if (count == 0)
        return true;
    if (entrySize != expectedEntrySize || offset > fileSize)
        return false;
    return count <= (fileSize - offset) / entrySize;
}

template <typename Header, typename ProgramHeader, typename SectionHeader>
bool headerFits(std::string_view head, std::uint64_t fileSize)
{
    if (head.size() < sizeof(Header) || fileSize < sizeof(Header))
        return false;
    Header header;
    std::memcpy(&header, head.data(), sizeof header);
    if (header.e_type != ET_EXEC && header.e_type != ET_DYN)
        return false;
    if (header.e_ehsize != sizeof(Header) || header.e_version != EV_CURRENT)
        return false;
    // A program has at least one segment to load.
    if (header.e_phnum == 0)
        return false;
    return tableFits(header.e_phoff, header.e_phnum, header.e_phentsize, sizeof(ProgramHeader), fileSize)
        && tableFits(header.e_shoff, header.e_shnum, header.e_shentsize, sizeof(SectionHeader), fileSize)
        // More sections than the field holds: the count is in the first
        // section header, which must be there.
        && (header.e_shoff == 0 || header.e_shnum != 0
            || tableFits(header.e_shoff, 1, header.e_shentsize, sizeof(SectionHeader), fileSize));
}

} // namespace

bool startsAsElf(std::string_view head)
{
    return head.size() >= SELFMAG && std::memcmp(head.data(), ELFMAG, SELFMAG) == 0;
}

std::optional<ElfMachine> elfMachineOf(std::string_view head)
{
    if (!startsAsElf(head) || head.size() < EI_NIDENT + 2 * sizeof(std::uint16_t))
        return std::nullopt;
    const auto fileClass = static_cast<unsigned char>(head[EI_CLASS]);
    const auto byteOrder = static_cast<unsigned char>(head[EI_DATA]);
    if ((fileClass != ELFCLASS32 && fileClass != ELFCLASS64) || byteOrder != hostByteOrder()
        || static_cast<unsigned char>(head[EI_VERSION]) != EV_CURRENT)
        return std::nullopt;
    // e_machine follows e_type at the same place in both classes.
    std::uint16_t machine = 0;
    std::memcpy(&machine, head.data() + EI_NIDENT + sizeof(std::uint16_t), sizeof machine);
    return ElfMachine{fileClass, byteOrder, machine};
}

bool isCompleteElfFile(std::string_view head, std::uint64_t fileSize, const ElfMachine& machine)
{
    const std::optional<ElfMachine> found = elfMachineOf(head);
    if (!found || !(*found == machine))
        return false;
    if (found->fileClass == ELFCLASS64)
        return headerFits<Elf64_Ehdr, Elf64_Phdr, Elf64_Shdr>(head, fileSize);
    return headerFits<Elf32_Ehdr, Elf32_Phdr, Elf32_Shdr>(head, fileSize);
}
