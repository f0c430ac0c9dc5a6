#include "platform/media/MediaRuntimeWarmUp.h"

#include "platform/media/MediaRuntime.h"

MediaRuntimeWarmUp::MediaRuntimeWarmUp()
{
    // The environment is changed here, before the thread exists: setenv
    // beside another thread's getenv is a data race.
    MediaRuntime::setEnvironment();
    m_thread = std::thread([] { MediaRuntime::ensureInitialized(); });
}

MediaRuntimeWarmUp::~MediaRuntimeWarmUp()
{
    m_thread.join();
}
