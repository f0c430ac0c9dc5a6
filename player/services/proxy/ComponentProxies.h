#pragma once
// The proxy each player component uses for a stream, read from its own
// preferences at every open.

#include "platform/media/MediaProxy.h"

class RegistryDocument;
class RegistryStore;

// The first component: a given proxy for style 2, the desktop's settings for
// style 1, a direct connection otherwise, nothing stored included (which is
// what the settings dialog then shows).
MediaProxy windowsMediaProxy(const RegistryDocument& registry);

// The second component: a given proxy when its proxy flag is "1" (host and
// port text as stored), else the desktop's settings when its browser flag is
// "1", else a direct connection.
MediaProxy realAudioProxy(const RegistryDocument& registry);

// The store read at the moment of the call; a store that cannot be read
// counts as nothing stored (and is left for the settings dialog to report).
MediaProxy windowsMediaProxy(const RegistryStore& store);
MediaProxy realAudioProxy(const RegistryStore& store);
