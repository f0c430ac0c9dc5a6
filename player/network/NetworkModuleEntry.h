#pragma once
// What the player and its network module share: the one function the
// module exports, through which the player gets the network services.

class NetworkServices;

// Returns new network services, which the caller owns.
using CreateNetworkServices = NetworkServices* (*)();

// The name under which the module exports its CreateNetworkServices.
inline constexpr char NetworkModuleEntryName[] = "ondalo_create_network_services";
