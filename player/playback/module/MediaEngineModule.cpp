// The media engine module: GStreamer's engines behind the plugin interface
// that the player loads.

#include "platform/media/MediaRuntime.h"
#include "player/playback/GstPlayerFactory.h"
#include "player/playback/MediaEnginePlugin.h"

#include <QObject>

class MediaEngineModule final : public QObject, public MediaEnginePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MediaEnginePlugin_iid)
    Q_INTERFACES(MediaEnginePlugin)
public:
    std::unique_ptr<PlayerFactory> createFactory(WaveVolume* volume, PlayerFactory::ProxySources proxies) override
    {
        MediaRuntime::ensureInitialized();
        return std::make_unique<GstPlayerFactory>(volume, GstMediaEngine::Options{}, std::move(proxies));
    }
};

#include "MediaEngineModule.moc"
