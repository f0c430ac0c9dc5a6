#pragma once
// A hand-off of data from one thread to another that a library orders with
// a lock of its own (GLib's worker pool, for one, queues through a GMutex
// that is a futex of GLib's). ThreadSanitizer sees no such lock in a library
// not built with it, and takes every later read of the data for a race;
// these calls tell it of the order. They do nothing in any other build.

#if defined(__SANITIZE_THREAD__)
#define ONDALO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ONDALO_THREAD_SANITIZER 1
#endif
#endif

#ifdef ONDALO_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace ThreadHandOff {

// Everything written before sent(what) is seen by the thread that calls
// received(what) afterwards.
inline void sent(const void* what)
{
#ifdef ONDALO_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(what));
#else
    (void)what;
#endif
}

inline void received(const void* what)
{
#ifdef ONDALO_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(what));
#else
    (void)what;
#endif
}

} // namespace ThreadHandOff
