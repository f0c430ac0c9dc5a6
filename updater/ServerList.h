#pragma once
// The update servers offered in the window: the one the updater is built
// with, or the lines of slist.dat ("name,base URL", GB18030 text).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ServerRow {
    std::string caption; // display name, bytes of the data code page
    std::string baseUrl; // a file's address is this followed by its name
};

// "升级服务器" at https://<build-time host>/Ondalo/update/.
ServerRow defaultServerRow();

// One row per line, blank lines included. The caption is the text before the
// first comma and the URL the text after it, both trimmed of blanks and
// control characters; a line without a comma is all URL.
std::vector<ServerRow> parseServerList(std::string_view content);

// The rows of the list file at path; nullopt when there is no such file
// (a folder of that name does not count).
// Throws FileOpenError when the file exists but cannot be read.
std::optional<std::vector<ServerRow>> readServerList(const std::filesystem::path& path);
