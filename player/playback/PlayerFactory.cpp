#include "player/playback/PlayerFactory.h"

// Out of line: the class's vtable and type information live in the shared
// library alone.
PlayerFactory::~PlayerFactory() = default;
