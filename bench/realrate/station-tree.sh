#!/usr/bin/env bash
# First sound of a station played from the station tree, as a listener plays
# one: the player's catalogue holds one group of the real-rate stations
# (made with the build's MakeCatalogue), the player runs on an X display with
# a window manager, its window shown; the station is selected with the
# keyboard and timed from just before Return to the first 10 ms of its own
# tone at the null sink's monitor (tone_watch, so a wrong station is never
# counted). Floor: a bare playbin in a running process (floor_playbin).
# ROUNDS rounds per shape, in turn; medians and ratio.
#
#   bench/realrate/station-tree.sh APP_FOLDER [ROUNDS=7] [SHAPES=all]
#
# Needs what first-sound.sh needs, and tools/MakeCatalogue in the build.
set -euo pipefail

source "$(dirname "$0")/real-rate-station.sh"
run_on_private_bus "$@"

app_build=${1:?usage: station-tree.sh APP_FOLDER [ROUNDS] [SHAPES]}
rounds=${2:-7}
shapes=${3:-$all_shapes}
[ "$shapes" != all ] || shapes=$all_shapes
real_rate_setup "$app_build"
start_stations "$shapes"
check_stations "$shapes"
write_station_catalogue "$shapes" || { echo "no tools/MakeCatalogue beside $app_build" >&2; exit 1; }
start_display

start_listener tone_watch

mkfifo "$work/floor.fifo"
"$bench_build/floor_playbin" "$work/floor.fifo" 2>"$work/floor.log" &
floor=$!
at_exit 'kill "$floor"'
start_windowed_player
wait_for_media_controls "$player"

mapfile -t names < <(shape_list "$shapes")
player_tree() { select_tree_station "$1"; tone "$(shape_tone "${names[$1]}")" "$press_return"; }
floor_play() { tone "$(shape_tone "${names[$1]}")" "echo 'play ${shape_url[${names[$1]}]}' > '$work/floor.fifo'"; }
stop_player() { media_call Stop; sleep 0.5; }
stop_floor() { echo stop >"$work/floor.fifo"; sleep 0.5; }

player_tree 0 >/dev/null; stop_player
floor_play 0 >/dev/null; stop_floor
summary=()
for index in "${!names[@]}"; do
    name=${names[index]}
    wait_for_burst "$name"
    player_times= floor_times=
    for round in $(seq "$rounds"); do
        p=$(player_tree "$index"); stop_player
        f=$(floor_play "$index"); stop_floor
        player_times+=" $p" floor_times+=" $f"
        echo "tree $name round $round: player $p ms, playbin $f ms"
    done
    # shellcheck disable=SC2086
    pm=$(median $player_times) fm=$(median $floor_times)
    summary+=("$(printf 'tree  %-12s player %8s ms   floor %8s ms   ratio %s' "$name" "$pm" "$fm" "$(ratio "$pm" "$fm")")")
    echo "${summary[-1]}"
done
echo "medians of $rounds rounds (ms from just before Return in the tree / the pipe line to the station's tone):"
printf '%s\n' "${summary[@]}"
