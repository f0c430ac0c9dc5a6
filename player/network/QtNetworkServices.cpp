/*
 * Does the network work itself: a directory window is created anew for each call and belongs to
 * its parent, and each GET is handed to getOnce unchanged.
 */
#include "player/network/QtNetworkServices.h"

#include "platform/http/HttpGetOnce.h"

QDialog* QtNetworkServices::createDirectoryWindow(DirectoryWindow::Host host, const MediaProxy& proxy, QWidget* parent)
{
    return new DirectoryWindow(std::move(host), proxy, parent);
}

void QtNetworkServices::get(const QUrl& url, const HttpTransferLimits& limits, std::chrono::milliseconds silenceTimeout,
                            QObject* context, std::function<void(const HttpResult&)> done)
{
    getOnce(url, limits, silenceTimeout, context, std::move(done));
}
