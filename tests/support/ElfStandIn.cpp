/*
 * Builds small ELF images in memory by taking the running program's own header, changing the
 * fields a test cares about, and laying a program header, the payload and a section header behind
 * it.
 */
#include "tests/support/ElfStandIn.h"

#include <elf.h>

#include <cstring>
#include <fstream>

namespace {

Elf64_Ehdr runningProgramHeader()
{
    Elf64_Ehdr header{};
    std::ifstream program("/proc/self/exe", std::ios::binary);
    program.read(reinterpret_cast<char*>(&header), sizeof header);
    return header;
}

template <typename T>
void append(std::string& bytes, const T& value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

std::string build(std::string_view payload, Elf64_Ehdr header)
{
    static_assert(sizeof(void*) == 8, "the stand-ins are 64-bit ELF files");
    header.e_type = ET_DYN;
    header.e_phoff = sizeof(Elf64_Ehdr);
    header.e_phentsize = sizeof(Elf64_Phdr);
    header.e_phnum = 1;
    // The section header follows the payload: with 10 bytes of payload it starts at 64 + 56 + 10 =
    // 130, and the file ends at 194.
    header.e_shoff = sizeof(Elf64_Ehdr) + sizeof(Elf64_Phdr) + payload.size();
    header.e_shentsize = sizeof(Elf64_Shdr);
    header.e_shnum = 1;
    header.e_shstrndx = SHN_UNDEF;
    std::string bytes;
    append(bytes, header);
    append(bytes, Elf64_Phdr{});
    bytes.append(payload);
    append(bytes, Elf64_Shdr{});
    return bytes;
}

} // namespace

std::string elfStandIn(std::string_view payload)
{
    return build(payload, runningProgramHeader());
}

std::string elfStandInFor(std::string_view payload, std::uint16_t machine)
{
    Elf64_Ehdr header = runningProgramHeader();
    header.e_machine = machine;
    return build(payload, header);
}

std::string elfStandInWithIdentity(std::string_view payload, unsigned char fileClass, unsigned char byteOrder)
{
    Elf64_Ehdr header = runningProgramHeader();
    header.e_ident[EI_CLASS] = fileClass;
    header.e_ident[EI_DATA] = byteOrder;
    return build(payload, header);
}
