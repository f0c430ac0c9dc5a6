#pragma once
// Result codes the player components report for an engine error.

#include "MediaError.h"

#include <cstdint>

namespace ErrorCodes {
constexpr std::uint32_t FileNotFound = 0x80070002u;   // the address was not found
constexpr std::uint32_t CannotConnect = 0x80072EFDu;  // no connection to the server
constexpr std::uint32_t UnsupportedStream = 0x80040265u; // no decoder for the data
constexpr std::uint32_t Fail = 0x80004005u;           // any other failure
} // namespace ErrorCodes

std::uint32_t errorCodeOf(MediaError::Kind kind);
