// A benchmark's variant (ONDALO_LINKED_MODULES): the media engine and the
// network services linked into the player as static plugins, which their
// OwnModule finds by interface.

#include <QtPlugin>

Q_IMPORT_PLUGIN(MediaEngineModule)
Q_IMPORT_PLUGIN(NetworkModule)
