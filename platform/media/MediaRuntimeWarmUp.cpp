#include "platform/media/MediaRuntimeWarmUp.h"

#include "platform/media/MediaRuntime.h"

MediaRuntimeWarmUp::MediaRuntimeWarmUp()
{
    // The environment is changed before this thread exists (setenv beside
    // another thread's getenv is a data race); a caller that runs threads
    // of its own by now has called this while it had none, and then it is
    // done already.
    MediaRuntime::setEnvironment();
    m_thread = std::thread([] { MediaRuntime::ensureInitialized(); });
}

MediaRuntimeWarmUp::~MediaRuntimeWarmUp()
{
    m_thread.join();
}
