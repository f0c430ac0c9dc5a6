#!/usr/bin/env bash
# Starts the built player on generated catalogues of 1 000, 100 000 and
# 1 000 000 nodes and reports, for each, the time until the player is up
# (its window built and listening for close requests) and the peak memory
# of the process once it is up.
#
#   bench/startup/catalogue-startup.sh [build/app] [runs]
set -euo pipefail

app_build=${1:-build/app}
runs=${2:-5}
source "$(dirname "$0")/../support/player-folder.sh"
prepare_player_folder "$app_build"

for nodes in 1000 100000 1000000; do
    write_catalogue "$nodes" "\r\n" "$work/dttree.dat"
    times=() peaks=()
    for _ in $(seq "$runs"); do
        rm -f "$work/Ondalo.ini"
        begin=$(date +%s%N)
        "$work/Ondalo" >/dev/null 2>&1 &
        pid=$!
        wait_until_listening "$pid"
        times+=($(( ($(date +%s%N) - begin) / 1000000 )))
        peaks+=($(awk '/VmHWM/ { print int($2 / 1024) }' "/proc/$pid/status"))
        kill -9 "$pid"
        wait "$pid" 2>/dev/null || true
    done
    sorted_times=$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')
    sorted_peaks=$(printf '%s\n' "${peaks[@]}" | sort -n | tr '\n' ' ')
    echo "$nodes nodes: up in ms (sorted) $sorted_times; peak MiB (sorted) $sorted_peaks"
done
