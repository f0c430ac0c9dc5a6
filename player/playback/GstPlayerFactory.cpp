#include "GstPlayerFactory.h"

#include "MediaRuntime.h"

#include <stdexcept>

TGstPlayerFactory::TGstPlayerFactory(WaveVolume* volume, GstMediaEngine::Options options)
    : FVolume(volume)
    , FOptions(std::move(options))
{
}

std::unique_ptr<MediaEngine> TGstPlayerFactory::CreateEngine()
{
    if (!MediaRuntime::HasPlaybin())
        throw std::runtime_error("GStreamer playbin is not installed");
    return std::make_unique<GstMediaEngine>(FVolume, FOptions);
}

std::unique_ptr<TRealAudio> TGstPlayerFactory::CreateRealAudio()
{
    return std::make_unique<TRealAudio>(CreateEngine());
}

std::unique_ptr<TMediaPlayerNew> TGstPlayerFactory::CreateMediaPlayer()
{
    return std::make_unique<TMediaPlayerNew>(CreateEngine());
}
