#include "player/network/ModuleNetworkServices.h"

#include "platform/http/HttpError.h"
#include "platform/LogCategories.h"
#include "player/network/NetworkModuleEntry.h"

#include <QCoreApplication>
#include <QTimer>

#ifdef ONDALO_LINKED_MODULES
// The module's entry, linked into the program (a benchmark's variant).
extern "C" NetworkServices* ondalo_create_network_services();
#endif

const char* const ModuleNetworkServices::FileName = "ondalo_network.so";

ModuleNetworkServices::ModuleNetworkServices([[maybe_unused]] QString modulePath)
#ifdef ONDALO_LINKED_MODULES
    : m_module("network services", reinterpret_cast<OwnModule::Entry>(&ondalo_create_network_services), [this](OwnModule::Entry entry) {
#else
    : m_module("network module", std::move(modulePath), NetworkModuleEntryName, [this](OwnModule::Entry entry) {
#endif
        m_services.reset(reinterpret_cast<CreateNetworkServices>(entry)());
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
