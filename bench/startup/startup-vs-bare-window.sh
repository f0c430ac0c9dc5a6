#!/usr/bin/env bash
# Start-up against its floor, in one run on the same display: the built
# player on a catalogue of 1 000 stations and a bare Qt window with the same
# widgets and 1 000 rows (startup_bare_window), each timed from its start to
# its main window mapped (startup_window_watch), interleaved, RUNS times
# each after one start of each not counted. Prints both medians and their
# ratio, for the time to the window and for the processor time used until
# then (the steadier figure on a busy machine).
#
#   bench/startup/startup-vs-bare-window.sh [build/app] [runs]
#
# Runs on a private X display with a tray and a private session bus, as a
# desktop has; needs Xvfb, trayer and dbus-run-session. Build first with
# ./build.sh bench.
set -euo pipefail

source "$(dirname "$0")/../support/player-folder.sh"
run_on_private_bus "$@"

app_build=${1:-build/app}
runs=${2:-5}
bench_dir=$(realpath "$app_build/../bench")
export QT_QPA_PLATFORM=xcb
prepare_player_folder "$app_build"

number_file=$work/display
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$number_file" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$number_file")"
trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 &
tray=$!
at_exit 'kill $tray $xvfb'
sleep 1

write_catalogue 1000 "\r\n" "$work/dttree.dat"
player() { "$bench_dir/startup_window_watch" "$work/Ondalo"; }
floor() { "$bench_dir/startup_window_watch" "$bench_dir/startup_bare_window" 1000; }
# The first start of each writes its settings and warms the file cache.
player >/dev/null
floor >/dev/null

player_ms=() floor_ms=() player_cpu=() floor_cpu=()
for _ in $(seq "$runs"); do
    read -r ms cpu < <(player); player_ms+=("$ms"); player_cpu+=("$cpu")
    read -r ms cpu < <(floor); floor_ms+=("$ms"); floor_cpu+=("$cpu")
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
report() {
    local what=$1 player_median floor_median
    shift
    local -n player_values=$1 floor_values=$2
    player_median=$(median "${player_values[@]}")
    floor_median=$(median "${floor_values[@]}")
    echo "$what, player on 1 000 stations (ms): ${player_values[*]}; median $player_median"
    echo "$what, bare window of 1 000 rows (ms): ${floor_values[*]}; median $floor_median"
    awk -v p="$player_median" -v f="$floor_median" -v w="$what" 'BEGIN { printf "%s, ratio player / bare window: %.2f\n", w, p / f }'
}
report "start to window" player_ms floor_ms
report "processor time to window" player_cpu floor_cpu
