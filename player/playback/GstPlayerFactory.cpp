#include "GstPlayerFactory.h"

#include "MediaRuntime.h"

#include <stdexcept>

GstPlayerFactory::GstPlayerFactory(WaveVolume* volume, GstMediaEngine::Options options)
    : m_volume(volume)
    , m_options(std::move(options))
{
}

std::unique_ptr<MediaEngine> GstPlayerFactory::createEngine()
{
    if (!MediaRuntime::hasPlaybin())
        throw std::runtime_error("GStreamer playbin is not installed");
    return std::make_unique<GstMediaEngine>(m_volume, m_options);
}

std::unique_ptr<RealAudioComponent> GstPlayerFactory::createRealAudio()
{
    return std::make_unique<RealAudioComponent>(createEngine());
}

std::unique_ptr<WindowsMediaComponent> GstPlayerFactory::createWindowsMedia()
{
    return std::make_unique<WindowsMediaComponent>(createEngine());
}
