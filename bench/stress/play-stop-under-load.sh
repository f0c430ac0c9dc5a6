#!/usr/bin/env bash
# The Play/Stop stress as a listener's machine meets it: RUNS runs of
# play-stop-over-bus.sh (PAIRS pairs each) against real-rate stations
# (icecast2 fed by ffmpeg -re, and a live HLS list; SHAPES from
# bench/realrate/real-rate-station.sh), two runs on each station in turn,
# with every core kept busy by stress-ng and core dumps on. Of each two,
# the first pauses 0–50 ms between Play and Stop in half its pairs, the
# second never pauses.
# A player that dies leaves its core, log and binary in CORES
# (gdb Ondalo-<pair> core-<pair>). Prints one line per run and the deaths.
#
#   bench/stress/play-stop-under-load.sh APP_FOLDER [RUNS=20] [PAIRS=1000] [SHAPES=mp3-b64k,hls] [CORES=stress-cores]
#
# Needs icecast2, ffmpeg, stress-ng, pulseaudio, dbus-run-session. A
# sanitizer build's application folder works too (ONDALO_SANITIZE, see
# sanitized-play-stop.sh).
set -euo pipefail

here=$(dirname "$0")
source "$here/../realrate/real-rate-station.sh"
run_on_private_bus "$@"

app_build=${1:?usage: play-stop-under-load.sh APP_FOLDER [RUNS] [PAIRS] [SHAPES] [CORES]}
runs=${2:-20}
pairs=${3:-1000}
shapes=${4:-mp3-b64k,hls}
cores=$(realpath -m "${5:-stress-cores}")
prepare_player_folder "$app_build"
start_stations "$shapes"
mapfile -t names < <(shape_list "$shapes")

ulimit -c unlimited
stress-ng --cpu "$(nproc)" --quiet >/dev/null 2>&1 &
load=$!
at_exit 'kill "$load"'

deaths=0
for run in $(seq "$runs"); do
    name=${names[$(( (run - 1) / 2 % ${#names[@]} ))]}
    pause=0
    [ $((run % 2)) -eq 0 ] || pause=50
    started=$SECONDS
    if result=$(ONDALO_STATION_URL=${shape_url[$name]} ONDALO_PAUSE_MS=$pause ONDALO_CORE_DIR=$cores/run-$run \
            "$here/play-stop-over-bus.sh" "$app_build" "$pairs" 2>&1); then
        outcome=ok
    else
        outcome=DIED
        deaths=$((deaths + 1))
    fi
    echo "run $run: $name, pauses up to $pause ms, $((SECONDS - started)) s: $outcome: $(tail -1 <<<"$result")"
done
echo "runs: $runs of $pairs pairs under $(nproc) busy cores, deaths: $deaths"
[ "$deaths" -eq 0 ]
