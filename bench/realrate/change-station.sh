#!/usr/bin/env bash
# Changing station as a listener meets it, per station shape B: while a
# station A plays (another shape, another pitch), B is opened and timed from
# just before the request to the first 10 ms of output that is B's tone
# (tone_watch tells the two sines apart, so A's sound up to the switch does
# not count as B's). The player runs on an X display with a window manager,
# its window shown, and gets both addresses through its open-URL dialog
# (typed, Return timed); the floor is a bare playbin in a running process
# (floor_playbin: A's playbin stopped, B's set playing). ROUNDS rounds per
# shape, player and floor in turn; medians and ratio per shape.
#
#   bench/realrate/change-station.sh APP_FOLDER [ROUNDS=7] [SHAPES=all]
#
# A is mp3-b64k, or mp3-br-b64k when B is mp3-b64k; both are started even
# when SHAPES does not name them. Needs what first-sound.sh needs.
set -euo pipefail

source "$(dirname "$0")/real-rate-station.sh"
run_on_private_bus "$@"

app_build=${1:?usage: change-station.sh APP_FOLDER [ROUNDS] [SHAPES]}
rounds=${2:-7}
shapes=${3:-$all_shapes}
[ "$shapes" != all ] || shapes=$all_shapes
real_rate_setup "$app_build"
stations=$shapes
[[ ,$stations, == *,mp3-b64k,* ]] || stations+=,mp3-b64k
[[ ,$stations, == *,mp3-br-b64k,* ]] || stations+=,mp3-br-b64k
start_stations "$stations"
check_stations "$stations"
start_display

start_listener tone_watch

mkfifo "$work/floor.fifo"
GST_DEBUG=pulse:2 "$bench_build/floor_playbin" "$work/floor.fifo" 2>"$work/floor.log" &
floor=$!
at_exit 'kill "$floor"'
start_windowed_player
wait_for_media_controls "$player"

# player_open NAME: the station through the dialog; the ms to its tone.
player_open() { open_url_dialog "${shape_url[$1]}"; tone "$(shape_tone "$1")" "$press_return"; wait_dialog_closed; }
floor_open() { tone "$(shape_tone "$1")" "echo 'play ${shape_url[$1]}' > '$work/floor.fifo'"; }
stop_player() { media_call Stop; sleep 0.5; }
stop_floor() { echo stop >"$work/floor.fifo"; sleep 0.5; }
# change SIDE A B: A opened and heard for 2 s, then B timed.
change() {
    local heard
    heard=$("$1"_open "$2")
    [ "$heard" != none ] || { echo none; return; }
    sleep 2
    "$1"_open "$3"
}

player_open mp3-b64k >/dev/null; stop_player
floor_open mp3-b64k >/dev/null; stop_floor
summary=()
for name in $(shape_list "$shapes"); do
    wait_for_burst "$name"
    from=mp3-b64k
    [ "$name" != mp3-b64k ] || from=mp3-br-b64k
    player_times= floor_times=
    for round in $(seq "$rounds"); do
        p=$(change player "$from" "$name"); stop_player
        f=$(change floor "$from" "$name"); stop_floor
        player_times+=" $p" floor_times+=" $f"
        echo "change $from -> $name round $round: player $p ms, playbin $f ms"
    done
    # shellcheck disable=SC2086
    pm=$(median $player_times) fm=$(median $floor_times)
    summary+=("$(printf 'change %-12s -> %-12s player %8s ms   floor %8s ms   ratio %s' "$from" "$name" "$pm" "$fm" "$(ratio "$pm" "$fm")")")
    echo "${summary[-1]}"
done
echo "medians of $rounds rounds (ms from just before Return / the pipe line to B's first tone):"
printf '%s\n' "${summary[@]}"
