#!/usr/bin/env bash
# The Play/Stop stress (play-stop-under-load.sh: real-rate stations, every
# core busy) run by a sanitizer build of the player, then its reports sorted
# by whose code made the access (sanitizer-reports.py).
#
#   bench/stress/sanitized-play-stop.sh BUILD_FOLDER [RUNS=2] [PAIRS=300] [SHAPES=mp3-b64k,hls]
#
# BUILD_FOLDER was configured with -DONDALO_SANITIZE=thread or address and
# built with the targets programs and benchmarks. No suppression file: the
# sort says for each report whether an access of ours is in it, and names
# the library of every other one.
#
# - GLib's slice allocator hands memory between threads through caches of
#   its own that no sanitizer sees, so memory one thread freed reads as
#   another's: G_SLICE=always-malloc makes it use malloc and free.
# - AddressSanitizer's leak report is off: GLib's and GStreamer's types,
#   registry and plugins are kept for the whole process by design.
# - ThreadSanitizer sees no synchronisation inside Debian's GLib and
#   GStreamer, which are not built with it (GMutex is GLib's own futex, the
#   bus a lock-free queue): an object handed from one thread to another
#   through them reads as a race even when an access of ours is in it. Its
#   reports are for reading, not counting.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:?usage: sanitized-play-stop.sh BUILD_FOLDER [RUNS] [PAIRS] [SHAPES]}")
runs=${2:-2}
pairs=${3:-300}
shapes=${4:-mp3-b64k,hls}
sanitizer=$(sed -n 's/^ONDALO_SANITIZE:STRING=//p' "$build/CMakeCache.txt")
reports=$(mktemp -d)
case $sanitizer in
    thread) export TSAN_OPTIONS="log_path=$reports/report exitcode=0 halt_on_error=0 report_signal_unsafe=0" ;;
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
