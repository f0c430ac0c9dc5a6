// The network module: the directory and the single requests on Qt Network,
// behind the plugin interface that the player loads.

#include "player/network/NetworkPlugin.h"
#include "player/network/QtNetworkServices.h"

#include <QObject>

class NetworkModule final : public QObject, public NetworkPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NetworkPlugin_iid)
    Q_INTERFACES(NetworkPlugin)
public:
    std::unique_ptr<NetworkServices> createServices() override { return std::make_unique<QtNetworkServices>(); }
};

#include "NetworkModule.moc"
