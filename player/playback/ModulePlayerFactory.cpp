#include "player/playback/ModulePlayerFactory.h"

#include "player/playback/MediaEngineModuleEntry.h"

#include <QLibrary>

#include <stdexcept>

const char* const ModulePlayerFactory::FileName = "ondalo_media_engine.so";

ModulePlayerFactory::ModulePlayerFactory(QString modulePath, WaveVolume* volume, ProxySources proxies)
    : m_modulePath(std::move(modulePath))
    , m_volume(volume)
    , m_proxies(std::move(proxies))
{
}

ModulePlayerFactory::~ModulePlayerFactory()
{
    if (m_warmUp.joinable())
        m_warmUp.join();
}

void ModulePlayerFactory::warmUp()
{
    if (!m_warmUp.joinable())
        m_warmUp = std::thread([this] { std::call_once(m_loadOnce, [this] { load(); }); });
}

std::unique_ptr<MediaEngine> ModulePlayerFactory::createEngine(PlayerCode player)
{
    std::call_once(m_loadOnce, [this] { load(); });
    if (!m_factory)
        throw std::runtime_error(m_loadError);
    return m_factory->createEngine(player);
}

PlayerFactory::ProxySource ModulePlayerFactory::proxySource(PlayerCode player) const
{
    return player == RealAudioPlayer ? m_proxies.realAudio : m_proxies.windowsMedia;
}

QStringList ModulePlayerFactory::proxiesFor(const MediaProxy& proxy, const QUrl& url)
{
    std::call_once(m_loadOnce, [this] { load(); });
    return m_factory ? m_factory->proxiesFor(proxy, url) : QStringList();
}

void ModulePlayerFactory::load()
{
    // Never unloaded: the QLibrary object going does not unload the module.
    QLibrary module(m_modulePath);
    const auto create = reinterpret_cast<CreateMediaEngineFactory>(module.resolve(MediaEngineModuleEntryName));
    if (!create) {
        m_loadError = "media engine module " + m_modulePath.toStdString() + ": " + module.errorString().toStdString();
        return;
    }
    const MediaEngineModuleArguments arguments{m_volume, m_proxies};
    m_factory.reset(create(&arguments));
}
