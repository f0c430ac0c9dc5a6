#!/usr/bin/env bash
# Peak memory and processor share while playing, per station shape, against
# `gst-launch-1.0 playbin` on the same stream: the player started on an X
# display with a window manager and a tray, its window shown, the station
# opened through its open-URL dialog (typed, Return); each side plays 2 s
# to settle, then SECONDS measured: VmHWM from /proc/PID/status at the end
# and the processor time of all its threads (schedstat) over the SECONDS, as
# a share of one core. ROUNDS turns per shape, the player first; medians and
# ratios.
#
#   bench/realrate/playing-cost.sh APP_FOLDER [SECONDS=20] [ROUNDS=3] [SHAPES=all]
#
# Needs what first-sound.sh needs.
set -euo pipefail

source "$(dirname "$0")/real-rate-station.sh"
run_on_private_bus "$@"

app_build=${1:?usage: playing-cost.sh APP_FOLDER [SECONDS] [ROUNDS] [SHAPES]}
seconds=${2:-20}
rounds=${3:-3}
shapes=${4:-$all_shapes}
[ "$shapes" != all ] || shapes=$all_shapes
real_rate_setup "$app_build"
start_stations "$shapes"
check_stations "$shapes"
start_display

# cpu_share PID: the percentage of one core PID used over the next $seconds.
cpu_share() {
    local before after
    before=$(cpu_ns "$1")
    sleep "$seconds"
    after=$(cpu_ns "$1")
    awk -v t="$((after - before))" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / 1e9 / s }'
}

summary=()
for name in $(shape_list "$shapes"); do
    wait_for_burst "$name"
    url=${shape_url[$name]}
    player_kibs= player_cpus= floor_kibs= floor_cpus=
    for round in $(seq "$rounds"); do
        start_windowed_player
        wait_for_media_controls "$player"
        open_url_dialog "$url"
        eval "$press_return"
        wait_dialog_closed
        sleep 2
        p_cpu=$(cpu_share "$player")
        status=$(playback_status)
        [ "$status" = Playing ] || { echo "the player is not playing $name ($status):" >&2; tail -20 "$work/player.log" >&2; exit 1; }
        p_kib=$(peak_kib "$player")
        end_player

        gst-launch-1.0 -q playbin uri="$url" >>"$work/gst-launch.log" 2>&1 &
        floor=$!
        sleep 2
        f_cpu=$(cpu_share "$floor")
        f_kib=$(peak_kib "$floor")
        kill "$floor"; wait "$floor" 2>/dev/null || true
        player_kibs+=" $p_kib" player_cpus+=" $p_cpu" floor_kibs+=" $f_kib" floor_cpus+=" $f_cpu"
        echo "$name round $round: player $p_kib KiB, $p_cpu % of a core; playbin $f_kib KiB, $f_cpu % of a core"
    done
    # shellcheck disable=SC2086
    pk=$(median $player_kibs) pc=$(median $player_cpus) fk=$(median $floor_kibs) fc=$(median $floor_cpus)
    summary+=("$(printf '%-12s player %7s KiB %6s %%   playbin %7s KiB %6s %%   ratios memory %s processor %s' \
        "$name" "$pk" "$pc" "$fk" "$fc" "$(ratio "$pk" "$fk")" "$(ratio "$pc" "$fc")")")
    echo "${summary[-1]}"
done
echo "medians of $rounds rounds of $seconds s (peak resident memory, share of one core):"
printf '%s\n' "${summary[@]}"
