// The media engine module: GStreamer's engines behind the one entry that
// the player resolves when it loads the module.

#include "platform/media/MediaRuntime.h"
#include "player/playback/GstPlayerFactory.h"
#include "player/playback/MediaEngineModuleEntry.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT PlayerFactory* ondalo_create_media_engine_factory(const MediaEngineModuleArguments* arguments)
{
    MediaRuntime::ensureInitialized();
    return new GstPlayerFactory(arguments->volume, {}, arguments->proxies);
}

// The declared type and the definition must agree.
[[maybe_unused]] static const CreateMediaEngineFactory entryHasItsDeclaredType = &ondalo_create_media_engine_factory;
