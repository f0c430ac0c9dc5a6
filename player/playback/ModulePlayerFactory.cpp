#include "player/playback/ModulePlayerFactory.h"

#include "player/playback/MediaEnginePlugin.h"

#include <stdexcept>

const char* const ModulePlayerFactory::FileName = "ondalo_media_engine.so";

ModulePlayerFactory::ModulePlayerFactory([[maybe_unused]] QString modulePath, WaveVolume* volume, ProxySources proxies)
    : m_volume(volume)
    , m_proxies(std::move(proxies))
#ifdef ONDALO_LINKED_MODULES
    // A benchmark's variant: the module's plugin linked into the program.
    , m_module("media engine", OwnModule::Linked{}, QStringLiteral(MediaEnginePlugin_iid), [this](QObject* plugin) {
#else
    , m_module("media engine module", std::move(modulePath), QStringLiteral(MediaEnginePlugin_iid), [this](QObject* plugin) {
#endif
        m_factory = qobject_cast<MediaEnginePlugin*>(plugin)->createFactory(m_volume, m_proxies);
    })
{
}

void ModulePlayerFactory::warmUp()
{
    m_module.loadInBackground();
}

std::unique_ptr<MediaEngine> ModulePlayerFactory::createEngine()
{
    if (!m_module.load())
        throw std::runtime_error(m_module.error());
    return m_factory->createEngine();
}

PlayerFactory::ProxySource ModulePlayerFactory::proxySource(PlayerCode player) const
{
    return player == RealAudioPlayer ? m_proxies.realAudio : m_proxies.windowsMedia;
}

QStringList ModulePlayerFactory::proxiesFor(const MediaProxy& proxy, const QUrl& url)
{
    return m_module.load() ? m_factory->proxiesFor(proxy, url) : QStringList();
}
