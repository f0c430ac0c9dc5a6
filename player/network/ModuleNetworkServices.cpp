#include "player/network/ModuleNetworkServices.h"

#include "platform/http/HttpError.h"
#include "platform/LogCategories.h"
#include "player/network/NetworkModuleEntry.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QTimer>

const char* const ModuleNetworkServices::FileName = "ondalo_network.so";

ModuleNetworkServices::ModuleNetworkServices(QString modulePath) : m_modulePath(std::move(modulePath)) {}

ModuleNetworkServices::~ModuleNetworkServices()
{
    if (m_warmUp.joinable())
        m_warmUp.join();
}

void ModuleNetworkServices::warmUp()
{
    if (!m_warmUp.joinable())
        m_warmUp = std::thread([this] { loaded(); });
}

NetworkServices* ModuleNetworkServices::loaded()
{
    std::call_once(m_loadOnce, [this] {
        // Never unloaded: the QLibrary object going does not unload the module.
        QLibrary module(m_modulePath);
        const auto create = reinterpret_cast<CreateNetworkServices>(module.resolve(NetworkModuleEntryName));
        if (create)
            m_services.reset(create());
        else
            m_loadError = "network module " + m_modulePath.toStdString() + ": " + module.errorString().toStdString();
    });
    return m_services.get();
}

QDialog* ModuleNetworkServices::createDirectoryWindow(DirectoryWindow::Host host, const MediaProxy& proxy, QWidget* parent)
{
    if (NetworkServices* services = loaded())
        return services->createDirectoryWindow(std::move(host), proxy, parent);
    qCWarning(playerLog, "no station directory: %s", m_loadError.c_str());
    return nullptr;
}

void ModuleNetworkServices::get(const QUrl& url, const HttpTransferLimits& limits,
                                std::chrono::milliseconds silenceTimeout, QObject* context,
                                std::function<void(const HttpResult&)> done)
{
    if (NetworkServices* services = loaded()) {
        services->get(url, limits, silenceTimeout, context, std::move(done));
        return;
    }
    // Failed from the event loop, as every request ends.
    QObject* receiver = context ? context : QCoreApplication::instance();
    QTimer::singleShot(0, receiver, [error = m_loadError, done = std::move(done)] {
        done(HttpResult{{}, std::make_exception_ptr(HttpError(error))});
    });
}
