#!/usr/bin/env bash
# Kills an import of a large M3U playlist and a directory add of many
# results with SIGKILL at random moments, and checks after each kill that
# the next start finds the catalogue whole: no file that does not read
# (torn) and no records without their tree or the reverse (mixed).
#
#   bench/stress/kill-during-import.sh [build] [rounds] [entries] [results]
#
# Defaults: build, 100 rounds of each, a playlist of 20 000 entries, 500
# directory results. The directory is the loopback stand-in
# (bench/directory/directory-standin.py) that the script starts. The changes
# run through the player's own code (bench/stress/CatalogueChangeRun.cpp).
# Not part of the tests: it takes a few minutes.
set -euo pipefail

build=${1:-build}
rounds=${2:-100}
entries=${3:-20000}
results=${4:-500}
here=$(cd "$(dirname "$0")" && pwd)
run=$(realpath "$build/bench/stress_catalogue_change")
[ -x "$run" ] || { echo "build $run first (cmake --build $build --target stress_catalogue_change)" >&2; exit 1; }

work=$(mktemp -d)
standin_pid=
cleanup() {
    [ -z "$standin_pid" ] || kill "$standin_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -m 700 "$work/runtime"

# The playlist: each entry a station of its own in one of 200 groups.
awk -v n="$entries" 'BEGIN {
    print "#EXTM3U"
    for (i = 1; i <= n; i++)
        printf "#EXTINF:-1,Imported %d / Station %d\nhttp://127.0.0.1:9/stream/%d\n", i % 200, i, i
}' > "$work/big.m3u"
# The catalogue each round starts from: a few stations of the user's own.
awk 'BEGIN { print "#EXTM3U"; for (i = 1; i <= 50; i++) printf "#EXTINF:-1,Mine / Own %d\nhttp://own/%d\n", i, i }' \
    > "$work/own.m3u"
mkdir "$work/base"
"$run" import "$work/base" "$work/own.m3u" >/dev/null

# The directory stand-in on a free loopback port.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 "$here/../directory/directory-standin.py" "$port" "$results" >/dev/null 2>&1 &
standin_pid=$!
export ONDALO_DIRECTORY_URL=http://127.0.0.1:$port
for _ in $(seq 50); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
    sleep 0.1
done

fresh_folder() {
    rm -rf "$work/data"
    cp -a "$work/base" "$work/data"
}

now_ms() { date +%s%3N; }

# change NAME ARGS...: one uninterrupted run for its length, then the rounds.
change() {
    local name=$1
    shift
    fresh_folder
    local start
    start=$(now_ms)
    local said
    said=$("$run" "$@")
    local length=$(($(now_ms) - start))
    local verdict
    verdict=$("$run" check "$work/data")
    echo "$name: an uninterrupted run takes $length ms ($said; $verdict)"

    local torn=0 mixed=0 cut=0 completed=0 undone=0 failed=0 finished=0
    local began
    began=$(now_ms)
    for ((round = 1; round <= rounds; round++)); do
        fresh_folder
        local delay
        delay=$(awk -v max="$length" -v seed="$RANDOM$round" 'BEGIN { srand(seed); printf "%.3f", rand() * max * 1.1 / 1000 }')
        "$run" "$@" >/dev/null 2>&1 &
        local pid=$!
        sleep "$delay"
        if kill -9 "$pid" 2>/dev/null; then :; else finished=$((finished + 1)); fi
        wait "$pid" 2>/dev/null || true
        verdict=$("$run" check "$work/data")
        case "$verdict" in *"before=mixed"*|*"before=torn"*|*"before=pending"*) cut=$((cut + 1)) ;; esac
        case "$verdict" in *repair=completed*) completed=$((completed + 1)) ;; *repair=undone*) undone=$((undone + 1)) ;;
                           *repair=failed*) failed=$((failed + 1)) ;; esac
        case "$verdict" in *torn=1*) torn=$((torn + 1)); echo "round $round torn: $verdict" >&2 ;; esac
        case "$verdict" in *mixed=1*) mixed=$((mixed + 1)); echo "round $round mixed: $verdict" >&2 ;; esac
    done
    echo "$name: $rounds rounds in $(awk -v ms=$(($(now_ms) - began)) 'BEGIN { printf "%.1f", ms / 1000 }') s: torn $torn, mixed $mixed" \
         "(killed inside a commit: $cut; the start completed $completed, undid $undone, failed $failed;" \
         "finished before the kill: $finished)"
    [ "$torn" -eq 0 ] && [ "$mixed" -eq 0 ] && [ "$failed" -eq 0 ]
}

status=0
change "import of $entries entries" import "$work/data" "$work/big.m3u" || status=1
change "directory add of $results results" directory "$work/data" || status=1
exit $status
