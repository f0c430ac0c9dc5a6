#pragma once
// The two ways the updater downloads: a text into memory, a file into place.

#include "HttpTransferLimits.h"

#include <QString>

#include <filesystem>
#include <string>

class HttpClient;

// The body of url as it came, bytes unchanged (data texts are GB18030).
// Throws HttpError when the transfer fails or passes limits.
std::string fetchText(HttpClient& http, const QString& url, const HttpTransferLimits& limits);

// Saves the body of url as path, replacing it at once and whole. When the
// transfer fails or passes limits (HttpError) or the file cannot be written
// (FileCreateError), path is left as it was.
void fetchToFile(HttpClient& http, const QString& url, const std::filesystem::path& path,
                 const HttpTransferLimits& limits);
