#pragma once
// An HttpGet on a client of its own per request, gone with it: nothing is
// kept from one request to the next. Goes straight to the server, whatever
// proxy the desktop sets.

#include "platform/http/HttpGet.h"

void getOnce(const QUrl& url, const HttpTransferLimits& limits, std::chrono::milliseconds silenceTimeout,
             QObject* context, std::function<void(const HttpResult&)> done);
