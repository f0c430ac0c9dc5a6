#include "player/network/ModuleNetworkServices.h"

#include "platform/http/HttpError.h"
#include "platform/LogCategories.h"
#include "player/network/NetworkPlugin.h"

#include <QCoreApplication>
#include <QTimer>

const char* const ModuleNetworkServices::FileName = "ondalo_network.so";

ModuleNetworkServices::ModuleNetworkServices([[maybe_unused]] QString modulePath)
#ifdef ONDALO_LINKED_MODULES
    // A benchmark's variant: the module's plugin linked into the program.
    : m_module("network services", OwnModule::Linked{}, QStringLiteral(NetworkPlugin_iid), [this](QObject* plugin) {
#else
    : m_module("network module", std::move(modulePath), QStringLiteral(NetworkPlugin_iid), [this](QObject* plugin) {
#endif
        m_services = qobject_cast<NetworkPlugin*>(plugin)->createServices();
    })
{
}

void ModuleNetworkServices::warmUp()
{
    m_module.loadInBackground();
}

QDialog* ModuleNetworkServices::createDirectoryWindow(DirectoryWindow::Host host, const MediaProxy& proxy, QWidget* parent)
{
    if (m_module.load())
        return m_services->createDirectoryWindow(std::move(host), proxy, parent);
    qCWarning(playerLog, "no station directory: %s", m_module.error().c_str());
    return nullptr;
}

void ModuleNetworkServices::get(const QUrl& url, const HttpTransferLimits& limits,
                                std::chrono::milliseconds silenceTimeout, QObject* context,
                                std::function<void(const HttpResult&)> done)
{
    if (m_module.load()) {
        m_services->get(url, limits, silenceTimeout, context, std::move(done));
        return;
    }
    // Failed from the event loop, as every request ends.
    QObject* receiver = context ? context : QCoreApplication::instance();
    QTimer::singleShot(0, receiver, [error = m_module.error(), done = std::move(done)] {
        done(HttpResult{{}, std::make_exception_ptr(HttpError(error))});
    });
}
