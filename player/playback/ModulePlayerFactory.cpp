#include "player/playback/ModulePlayerFactory.h"

#include "player/playback/MediaEngineModuleEntry.h"

#include <stdexcept>

#ifdef ONDALO_LINKED_MODULES
// The module's entry, linked into the program (a benchmark's variant).
extern "C" PlayerFactory* ondalo_create_media_engine_factory(const MediaEngineModuleArguments* arguments);
#endif

const char* const ModulePlayerFactory::FileName = "ondalo_media_engine.so";

ModulePlayerFactory::ModulePlayerFactory([[maybe_unused]] QString modulePath, WaveVolume* volume, ProxySources proxies)
    : m_volume(volume)
    , m_proxies(std::move(proxies))
#ifdef ONDALO_LINKED_MODULES
    , m_module("media engine", reinterpret_cast<OwnModule::Entry>(&ondalo_create_media_engine_factory), [this](OwnModule::Entry entry) {
#else
    , m_module("media engine module", std::move(modulePath), MediaEngineModuleEntryName, [this](OwnModule::Entry entry) {
#endif
        const MediaEngineModuleArguments arguments{m_volume, m_proxies};
        m_factory.reset(reinterpret_cast<CreateMediaEngineFactory>(entry)(&arguments));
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
