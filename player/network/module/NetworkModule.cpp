// The network module: the directory and the single requests on Qt Network,
// behind the one entry that the player resolves when it loads the module.

#include "player/network/NetworkModuleEntry.h"
#include "player/network/QtNetworkServices.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT NetworkServices* ondalo_create_network_services()
{
    return new QtNetworkServices;
}

// The declared type and the definition must agree.
[[maybe_unused]] static const CreateNetworkServices entryHasItsDeclaredType = &ondalo_create_network_services;
