#pragma once
// What the player and its network module share: the plugin interface
// through which the player gets the network services.

#include "player/network/NetworkServices.h"

#include <QtPlugin>

#include <memory>

class NetworkPlugin {
public:
    virtual ~NetworkPlugin() = default;

    virtual std::unique_ptr<NetworkServices> createServices() = 0;
};

#define NetworkPlugin_iid "cn.ondalo.NetworkPlugin/1"
Q_DECLARE_INTERFACE(NetworkPlugin, NetworkPlugin_iid)
