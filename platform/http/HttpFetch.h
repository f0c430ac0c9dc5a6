#pragma once
// The two ways the updater downloads: a text into memory, a file into place.
// Each starts the transfer and hands its result to done from the event loop
// (see HttpClient::get); done runs unless context is gone by then.

#include "platform/http/HttpResult.h"
#include "platform/http/HttpTransferLimits.h"

#include <QString>

#include <exception>
#include <filesystem>
#include <functional>

class HttpClient;
class QObject;

// The body of url as it came, bytes unchanged (data texts are GB18030), or
// the HttpError when the transfer fails or passes limits.
void fetchText(HttpClient& http, const QString& url, const HttpTransferLimits& limits, QObject* context,
               std::function<void(const HttpResult&)> done);

// Saves the body of url as path, replacing it at once and whole; done gets
// none then. When the transfer fails or passes limits (HttpError) or the file
// cannot be written (FileCreateError), path is left as it was and done gets
// the error.
void fetchToFile(HttpClient& http, const QString& url, const std::filesystem::path& path,
                 const HttpTransferLimits& limits, QObject* context, std::function<void(std::exception_ptr)> done);
