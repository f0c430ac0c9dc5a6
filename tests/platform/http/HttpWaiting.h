#pragma once
// The HTTP client's transfers, waited for in an event loop of their own, so
// that a test states what one transfer brings in one line. The programs
// never wait so: they go on from the transfer's answer.

#include "platform/http/HttpTransferLimits.h"

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <string>

class HttpClient;
class QUrl;

// The body, or the transfer's error thrown (HttpError).
QByteArray getAndWait(HttpClient& http, const QUrl& url, const HttpTransferLimits& limits = {});
// fetchText and fetchToFile (HttpFetch.h), waited for; they throw the error.
std::string fetchTextAndWait(HttpClient& http, const QString& url, const HttpTransferLimits& limits);
void fetchToFileAndWait(HttpClient& http, const QString& url, const std::filesystem::path& path,
                        const HttpTransferLimits& limits);
