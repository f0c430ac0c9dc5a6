#include "GstPlayerFactory.h"

#include "MediaRuntime.h"
#include "ReconnectingMediaEngine.h"

#include <stdexcept>

GstPlayerFactory::GstPlayerFactory(WaveVolume* volume, GstMediaEngine::Options options, ProxySources proxies)
    : m_volume(volume)
    , m_options(std::move(options))
    , m_proxies(std::move(proxies))
{
}

std::unique_ptr<MediaEngine> GstPlayerFactory::createEngine()
{
    if (!MediaRuntime::hasPlaybin())
        throw std::runtime_error("GStreamer playbin is not installed");
    return std::make_unique<ReconnectingMediaEngine>(std::make_unique<GstMediaEngine>(m_volume, m_options));
}

std::unique_ptr<RealAudioComponent> GstPlayerFactory::createRealAudio()
{
    auto component = std::make_unique<RealAudioComponent>(createEngine());
    component->setProxySource(m_proxies.realAudio);
    return component;
}

std::unique_ptr<WindowsMediaComponent> GstPlayerFactory::createWindowsMedia()
{
    auto component = std::make_unique<WindowsMediaComponent>(createEngine());
    component->setProxySource(m_proxies.windowsMedia);
    return component;
}
