#include "platform/media/MediaEngine.h"

// Out of line: the class's vtable and type information live in the shared
// library alone.
MediaEngine::~MediaEngine() = default;
