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
player=$(realpath "$app_build/Ondalo")

work=$(mktemp -d)
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'pkill -9 -f "$work/Ondalo" 2>/dev/null || true; rm -rf "$work" "$runtime"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$work/config
cp "$player" "$work/Ondalo"

generate() {
    awk -v nodes="$1" 'BEGIN {
        printf "2/World\r\n"
        for (n = 1; n < nodes; ) {
            printf "\t0/Group %d\r\n", n++
            for (s = 0; s < 99 && n < nodes; s++)
                printf "\t\t1/Station %d\r\n", n++
        }
    }' > "$work/dttree.dat"
}

for nodes in 1000 100000 1000000; do
    generate "$nodes"
    times=() peaks=()
    for _ in $(seq "$runs"); do
        rm -f "$work/Ondalo.ini"
        begin=$(date +%s%N)
        "$work/Ondalo" >/dev/null 2>&1 &
        pid=$!
        until compgen -G "$runtime/ondalo/window-*-$pid" >/dev/null; do
            kill -0 "$pid" 2>/dev/null || { echo "the player ended during start-up" >&2; exit 1; }
            sleep 0.005
        done
        times+=($(( ($(date +%s%N) - begin) / 1000000 )))
        peaks+=($(awk '/VmHWM/ { print int($2 / 1024) }' "/proc/$pid/status"))
        kill -9 "$pid"
        wait "$pid" 2>/dev/null || true
    done
    sorted_times=$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')
    sorted_peaks=$(printf '%s\n' "${peaks[@]}" | sort -n | tr '\n' ' ')
    echo "$nodes nodes: up in ms (sorted) $sorted_times; peak MiB (sorted) $sorted_peaks"
done
