#include "player/playback/GstPlayerFactory.h"

#include "platform/media/MediaProxyResolver.h"
#include "platform/media/MediaRuntime.h"
#include "platform/media/ReconnectingMediaEngine.h"
#include "platform/media/SoundServerConnection.h"

#include <stdexcept>

GstPlayerFactory::GstPlayerFactory(WaveVolume* volume, GstMediaEngine::Options options, ProxySources proxies)
    : m_volume(volume)
    , m_options(std::move(options))
    , m_proxies(std::move(proxies))
{
}

std::unique_ptr<MediaEngine> GstPlayerFactory::createEngine()
{
    if (!MediaRuntime::hasPlaybackElements())
        throw std::runtime_error("GStreamer's base playback elements are not installed");
    // The process's one connection, made once: the engines of a factory
    // never keep a dead one of their own open after the sound server restarted.
    if (!m_options.soundServer && m_options.usesSystemOutput())
        m_options.soundServer = std::make_shared<SoundServerConnection>();
    return std::make_unique<ReconnectingMediaEngine>(std::make_unique<GstMediaEngine>(m_volume, m_options));
}

PlayerFactory::ProxySource GstPlayerFactory::proxySource(PlayerCode player) const
{
    return player == RealAudioPlayer ? m_proxies.realAudio : m_proxies.windowsMedia;
}

QStringList GstPlayerFactory::proxiesFor(const MediaProxy& proxy, const QUrl& url)
{
    return MediaProxyResolver::proxiesFor(proxy, url);
}
