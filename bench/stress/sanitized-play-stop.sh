#!/usr/bin/env bash
# The Play/Stop stress (play-stop-under-load.sh: real-rate stations, every
# core busy) run by a sanitizer build of the player, then its reports sorted
# by whose code made the access (sanitizer-reports.py).
#
#   bench/stress/sanitized-play-stop.sh BUILD_FOLDER [RUNS=2] [PAIRS=300] [SHAPES=mp3-b64k,hls]
#
# BUILD_FOLDER was configured with -DONDALO_SANITIZE=thread or address and
# built with the targets programs and benchmarks. The sort says for each
# report whether an access of ours is in it, and names the library of every
# other one. ONDALO_SUPPRESSIONS=0 runs ThreadSanitizer bare, without
# thread-sanitizer.supp and the two options said below.
#
# - GLib's slice allocator hands memory between threads through caches of
#   its own that no sanitizer sees, so memory one thread freed reads as
#   another's: G_SLICE=always-malloc makes it use malloc and free.
# - AddressSanitizer's leak report is off: GLib's and GStreamer's types,
#   registry and plugins are kept for the whole process by design.
# - ThreadSanitizer sees no synchronisation inside Debian's Qt, GLib and
#   GStreamer, which are not built with it (QMutex and GMutex are futexes of
#   their own, their reference counts atomics it does not see): an object
#   handed from one thread to another through them reads as a race. So it
#   runs with ignore_noninstrumented_modules (what those libraries do to
#   memory through the functions it intercepts is not checked; the rest of
#   their code it never sees anyway), our own hand-offs through them are
#   told to it in the code (platform/ThreadHandOff.h), and
#   thread-sanitizer.supp names each hand-off inside a library that is left,
#   with its reason. history_size=7 keeps the older access's stack, so that
#   a suppression can match it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:?usage: sanitized-play-stop.sh BUILD_FOLDER [RUNS] [PAIRS] [SHAPES]}")
runs=${2:-2}
pairs=${3:-300}
shapes=${4:-mp3-b64k,hls}
sanitizer=$(sed -n 's/^ONDALO_SANITIZE:STRING=//p' "$build/CMakeCache.txt")
reports=$(mktemp -d)
case $sanitizer in
    thread)
        export TSAN_OPTIONS="log_path=$reports/report exitcode=0 halt_on_error=0 report_signal_unsafe=0"
        [ "${ONDALO_SUPPRESSIONS:-1}" = 0 ] || TSAN_OPTIONS+=" suppressions=$here/thread-sanitizer.supp print_suppressions=1 ignore_noninstrumented_modules=1 history_size=7"
        ;;
    address) export ASAN_OPTIONS="log_path=$reports/report detect_leaks=0 halt_on_error=1 disable_coredump=0" ;;
    *) echo "$build is not a sanitizer build (ONDALO_SANITIZE is '$sanitizer')" >&2; exit 2 ;;
esac
export G_SLICE=always-malloc

status=0
"$here/play-stop-under-load.sh" "$build/app" "$runs" "$pairs" "$shapes" "$reports/cores" || status=$?
shopt -s nullglob
python3 "$here/sanitizer-reports.py" "$build/app" "$reports"/report.* || status=$?
echo "reports kept in $reports"
exit "$status"
