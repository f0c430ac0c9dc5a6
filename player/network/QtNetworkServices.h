#pragma once
// The network services on Qt Network: the network module's, and the tests'.

#include "player/network/NetworkServices.h"

class QtNetworkServices final : public NetworkServices {
public:
    QDialog* createDirectoryWindow(DirectoryWindow::Host host, const MediaProxy& proxy, QWidget* parent) override;
    void get(const QUrl& url, const HttpTransferLimits& limits, std::chrono::milliseconds silenceTimeout,
             QObject* context, std::function<void(const HttpResult&)> done) override;
};
