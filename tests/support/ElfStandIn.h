#pragma once
// Small ELF files for upgrade tests: a header of the running program's
// machine, one program header, the payload, and one section header at the
// end, so that a copy cut short loses its section table. Not runnable.

#include <cstdint>
#include <string>
#include <string_view>

std::string elfStandIn(std::string_view payload);

// The same with the header's machine, class or byte order changed.
std::string elfStandInFor(std::string_view payload, std::uint16_t machine);
std::string elfStandInWithIdentity(std::string_view payload, unsigned char fileClass, unsigned char byteOrder);
