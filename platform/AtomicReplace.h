#pragma once
// Replacing a whole file so that a crash, a kill or a full disk leaves either
// the old content or the new one, never a half-written file.

#include <filesystem>
#include <string_view>

// Writes content to a temporary file beside path, flushes it to disk and
// renames it over path. Returns false (path untouched) when any step fails,
// errno then telling why (ENOSPC for a full disk).
// The temporary file is named path + SaveFileMarker + six random characters
// and stays locked while it is written. The new file keeps the old one's
// permissions (0644 for a new file); executable adds execute permission.
// A path naming anything but a regular file (a link to one is followed) is
// never replaced: false.
[[nodiscard]] bool replaceFileAtomically(const std::filesystem::path& path, std::string_view content, bool executable = false);

// Writes all of content to the open file handle, again after an
// interruption. False when a write fails, errno then telling why.
[[nodiscard]] bool writeAll(int handle, std::string_view content);

inline constexpr std::string_view SaveFileMarker = ".ondalo-save-";

// Removes what replacements cut short by a kill or a crash left in folder:
// regular files named as above that no running program holds. Returns how
// many were removed; never throws.
int removeStaleSaveFiles(const std::filesystem::path& folder);

// A name beside path that no file has, for keeping a file or part of one
// aside: path + ".bad", else ".bad1", ".bad2", …
std::filesystem::path unusedAsideName(const std::filesystem::path& path);
