#!/usr/bin/env bash
# Peak memory and CPU while playing, against their floor: the built player
# playing the loopback radio's endless MP3 stream (opened over the
# media-control bus) and `gst-launch-1.0 playbin` on the same stream, each
# to the same private PulseAudio null sink. Each plays 2 s to settle, then
# SECONDS measured; ROUNDS (default 3) such turns. Prints both peaks
# (VmHWM) and both processor shares over the SECONDS, per round and their
# medians, the ratios, and the player's largest mappings (pmap) for where
# the rest of the memory goes.
#
#   bench/playback/playing-vs-playbin.sh [build/app] [seconds] [rounds]
#
# Not part of the tests. Needs pulseaudio, gst-launch-1.0, dbus-run-session
# and the built player and loopback_radio (./build.sh bench builds both).
set -euo pipefail

source "$(dirname "$0")/../support/player-folder.sh"
run_on_private_bus "$@"

app_build=${1:-build/app}
seconds=${2:-20}
rounds=${3:-3}
prepare_player_folder "$app_build"
copy_shipped_data "$app_build"
start_private_sound_server

start_loopback_radio "$app_build"

peak_kib() { awk '/VmHWM/ { print $2 }' "/proc/$1/status"; }
# Processor time of process $1's threads in nanoseconds, as the scheduler
# counts it: the clock ticks of /proc/PID/stat are 10 ms each, a tenth of
# what either program uses in a second, and swung the ratio by 0.2.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%d", s }'; }
# cpu_share PID: the percentage of one core PID used over the next $seconds.
cpu_share() {
    local before after
    before=$(cpu_ns "$1")
    sleep "$seconds"
    after=$(cpu_ns "$1")
    awk -v t="$((after - before))" -v s="$seconds" 'BEGIN { printf "%.3f", 100 * t / 1e9 / s }'
}

# median VALUE...: the middle value (the upper one of an even count).
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int(NR / 2) + 1] }'; }

# Rounds take turns, the player first, so that both meet the same load on a
# shared machine; the figures are medians over the rounds.
player_cpus=() floor_cpus=() player_kibs=() floor_kibs=() idle_kibs=()
for round in $(seq "$rounds"); do
    "$work/Ondalo" >"$work/player.log" 2>&1 &
    player=$!
    wait_until_listening "$player"
    wait_for_media_controls "$player"
    idle_kibs+=("$(peak_kib "$player")")
    media_call OpenUri "string:$stream_url"
    sleep 2
    player_cpu=$(cpu_share "$player")
    status=$(playback_status)
    if [ "$status" != Playing ]; then
        echo "the player is not playing ($status):" >&2
        cat "$work/player.log" >&2
        exit 1
    fi
    player_kibs+=("$(peak_kib "$player")")
    player_cpus+=("$player_cpu")
    largest=$(pmap -x "$player" | sort -k3 -n -r | awk 'NR > 1 && NR <= 11 { printf "  %8d KiB  %s\n", $3, $NF }')
    kill -9 "$player"
    wait "$player" 2>/dev/null || true

    gst-launch-1.0 -q playbin uri="$stream_url" >/dev/null 2>&1 &
    floor=$!
    sleep 2
    floor_cpus+=("$(cpu_share "$floor")")
    floor_kibs+=("$(peak_kib "$floor")")
    kill "$floor"
    wait "$floor" 2>/dev/null || true
    echo "round $round: player ${player_kibs[-1]} KiB, ${player_cpus[-1]} % of a core;" \
        "playbin ${floor_kibs[-1]} KiB, ${floor_cpus[-1]} % of a core"
done

player_kib=$(median "${player_kibs[@]}") floor_kib=$(median "${floor_kibs[@]}")
player_cpu=$(median "${player_cpus[@]}") floor_cpu=$(median "${floor_cpus[@]}")
echo "medians of $rounds rounds of $seconds s:"
echo "player: idle peak $(median "${idle_kibs[@]}") KiB, peak while playing $player_kib KiB, $player_cpu % of a core"
echo "gst-launch-1.0 playbin: peak while playing $floor_kib KiB, $floor_cpu % of a core"
awk -v p="$player_kib" -v f="$floor_kib" 'BEGIN { printf "memory ratio player / playbin: %.2f\n", p / f }'
awk -v p="$player_cpu" -v f="$floor_cpu" 'BEGIN { printf "processor ratio player / playbin: %.2f\n", p / f }'
echo "the player's largest mappings by resident size (last round):"
echo "$largest"
