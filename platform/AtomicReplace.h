#pragma once
// Replacing a whole file so that a crash, a kill or a full disk leaves either
// the old content or the new one, never a half-written file.

#include <filesystem>
#include <string_view>

// Writes content to a temporary file beside path, flushes it to disk and
// renames it over path. Returns false (path untouched) when any step fails.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view content);
