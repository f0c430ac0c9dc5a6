#include "platform/media/MediaEnvironment.h"

#include <cstdlib>
#include <mutex>

void MediaEnvironment::set()
{
    // Chinese stations send their ICY titles in UTF-8 or in the GBK family:
    // GStreamer takes a title that is valid UTF-8 as it is and decodes any
    // other by this variable (read at every title). Not replaced once set.
    static std::once_flag once;
    std::call_once(once, [] { ::setenv("GST_ICY_TAG_ENCODING", "GB18030", 0); });
}
