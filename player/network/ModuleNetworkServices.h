#pragma once
// The network services of the network module in the application folder,
// loaded on first use or by warmUp() on a thread of its own once the window
// shows: the start of the program maps no network library.

#include "platform/OwnModule.h"
#include "player/network/NetworkServices.h"

#include <QString>

#include <memory>

class ModuleNetworkServices final : public NetworkServices {
public:
    // The module's file name in the application folder.
    static const char* const FileName;

    explicit ModuleNetworkServices(QString modulePath);
    // Waits for a warm-up in progress; the module stays loaded.

    // Loads the module on a thread of its own and returns at once.
    void warmUp();

    // Without the module: no window (null), and every request fails saying why.
    QDialog* createDirectoryWindow(DirectoryWindow::Host host, const MediaProxy& proxy, QWidget* parent) override;
    void get(const QUrl& url, const HttpTransferLimits& limits, std::chrono::milliseconds silenceTimeout,
             QObject* context, std::function<void(const HttpResult&)> done) override;

private:
    std::unique_ptr<NetworkServices> m_services; // null until loaded, and when loading failed
    OwnModule m_module; // last: its background load ends before the rest goes
};
