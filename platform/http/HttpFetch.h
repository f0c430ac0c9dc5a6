#pragma once
// The two ways the updater downloads: a text into memory, a file into place.
// Each comes in two forms: one that starts the transfer and hands its result
// to done from the event loop (see HttpClient::get), and one that waits.

#include "platform/http/HttpResult.h"
#include "platform/http/HttpTransferLimits.h"

#include <QString>

#include <exception>
#include <filesystem>
#include <functional>
#include <string>

class HttpClient;
class QObject;

// The body of url as it came, bytes unchanged (data texts are GB18030).
// Throws HttpError when the transfer fails or passes limits.
std::string fetchText(HttpClient& http, const QString& url, const HttpTransferLimits& limits);
// The same, handed to done; done runs unless context is gone by then.
void fetchText(HttpClient& http, const QString& url, const HttpTransferLimits& limits, QObject* context,
               std::function<void(const HttpResult&)> done);

// Saves the body of url as path, replacing it at once and whole. When the
// transfer fails or passes limits (HttpError) or the file cannot be written
// (FileCreateError), path is left as it was.
void fetchToFile(HttpClient& http, const QString& url, const std::filesystem::path& path,
                 const HttpTransferLimits& limits);
// The same; done gets the error, or none when the file was saved.
void fetchToFile(HttpClient& http, const QString& url, const std::filesystem::path& path,
                 const HttpTransferLimits& limits, QObject* context, std::function<void(std::exception_ptr)> done);
