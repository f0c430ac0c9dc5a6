#pragma once
// What the player reaches the network with besides its streams: the station
// directory's window and single GET requests (feedback, the banner's list).
// They live in the network module with Qt Network (QtNetworkServices), so
// that a start of the player maps no network library; ModuleNetworkServices
// loads it.

#include "platform/http/HttpGet.h"
#include "player/directory/DirectoryWindow.h"

class QDialog;
class QWidget;
struct MediaProxy;

class NetworkServices {
public:
    virtual ~NetworkServices() = default;

    // A new directory window, a child of parent; null when there is none to make.
    virtual QDialog* createDirectoryWindow(DirectoryWindow::Host host, const MediaProxy& proxy, QWidget* parent) = 0;
    // One GET, as an HttpGet does it.
    virtual void get(const QUrl& url, const HttpTransferLimits& limits, std::chrono::milliseconds silenceTimeout,
                     QObject* context, std::function<void(const HttpResult&)> done) = 0;

    // get() as an HttpGet, for a window to keep; these services outlive it.
    HttpGet httpGet()
    {
        return [this](const QUrl& url, const HttpTransferLimits& limits, std::chrono::milliseconds silenceTimeout,
                      QObject* context, std::function<void(const HttpResult&)> done) {
            get(url, limits, silenceTimeout, context, std::move(done));
        };
    }
};
