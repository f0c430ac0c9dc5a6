#pragma once
// One GET whose result comes back from the event loop, as HttpClient::get
// gives it, ended by silenceTimeout of silence besides its limits; done does
// not run when context (unless null) is gone by then. How a
// window that fetches now and then reaches the network without holding a
// client (and without loading the network library where it is made; see
// getOnce for the one that does).

#include "platform/http/HttpResult.h"
#include "platform/http/HttpTransferLimits.h"

#include <QUrl>

#include <chrono>
#include <functional>

class QObject;

using HttpGet = std::function<void(const QUrl& url, const HttpTransferLimits& limits,
                                   std::chrono::milliseconds silenceTimeout, QObject* context,
                                   std::function<void(const HttpResult&)> done)>;
