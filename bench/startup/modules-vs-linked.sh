#!/usr/bin/env bash
# What the two loadable modules (the media engine and the network services)
# gain a user, against a player with both linked in (a build configured with
# -DONDALO_LINKED_MODULES=ON): the two players in turn, A B A B, ROUNDS
# times each after one start of each not counted, on a private X display
# with a window manager and a tray, each window shown as a user meets it.
#
#   start      start to the main window mapped (startup_window_watch), with
#              the default catalogue and with one of 1 000 stations; the
#              processor time used until then beside it; floor: a bare Qt
#              window with the same widgets and 1 000 rows, in the same turn.
#   first play the player started, its window shown and its bus name up,
#              SETTLE seconds as a user takes to reach the menu, then the
#              station's address typed into the open-URL dialog and timed
#              from just before Return to the first sound at the private
#              null sink (first_audio_watch); floor: the first play of a
#              bare playbin in a process started afresh (floor_playbin),
#              SETTLE seconds after its start, in the same turn.
#   memory     the player's peak resident memory (VmHWM) just before that
#              Return, and one second after the first sound.
#
# With OLD_APP set to another modules build (an earlier way of loading the
# modules, say), its player takes its turn as a third, "old", and every
# figure says modules / old beside modules / linked.
#
# Prints every round, then per figure the medians, their spread (lowest
# and highest), the ratio modules / linked (and modules / old) and in how
# many rounds the modules' figure was the lower (a turn's starts side by
# side).
#
#   [OLD_APP=DIR] bench/startup/modules-vs-linked.sh MODULES_APP LINKED_APP [ROUNDS=9] [SHAPE=mp3-b0] [SETTLE=1]
#
# e.g. OLD_APP=build-old/app bench/startup/modules-vs-linked.sh build/app build-linked/app 9
# The bench tools come from MODULES_APP's build. Needs what
# bench/realrate/first-sound.sh needs (icecast2, ffmpeg, openbox, Xvfb,
# trayer, xdotool, pulseaudio, dbus-run-session).
set -euo pipefail

source "$(dirname "$0")/../realrate/real-rate-station.sh"
run_on_private_bus "$@"

modules_app=$(realpath "${1:?usage: modules-vs-linked.sh MODULES_APP LINKED_APP [ROUNDS] [SHAPE] [SETTLE]}")
linked_app=$(realpath "${2:?usage: modules-vs-linked.sh MODULES_APP LINKED_APP [ROUNDS] [SHAPE] [SETTLE]}")
old_app=${OLD_APP:+$(realpath "$OLD_APP")}
rounds=${3:-9}
shape=${4:-mp3-b0}
settle=${5:-1}

real_rate_setup "$modules_app"
# Every process this script starts is ended by its id.
run_exit_commands() {
    local command
    for command in "${exit_commands[@]}"; do eval "$command" 2>/dev/null || true; done
    rm -rf "$work" "$runtime"
}
variants=(modules linked)
[ -z "$old_app" ] || variants+=(old)
declare -A app_of=([modules]=$modules_app [linked]=$linked_app [old]=$old_app)
# Each player's own application folder, holding what it runs with: the
# two modules beside the ones that load them, none beside the linked one;
# the library they share with their modules where the build has one; the
# banner's browser beside all.
for variant in "${variants[@]}"; do
    mkdir -p "$work/$variant"
    cp "$modules_app/ondalo_banner_browser.so" "$work/$variant/"
    cp "${app_of[$variant]}/Ondalo" "$work/$variant/"
    [ ! -e "${app_of[$variant]}/libondalo_shared.so" ] || cp "${app_of[$variant]}/libondalo_shared.so" "$work/$variant/"
    [ "$variant" = linked ] || cp "${app_of[$variant]}"/{ondalo_media_engine.so,ondalo_network.so} "$work/$variant/"
done
links_media() { readelf -d "$1" | grep -q 'NEEDED.*libgstreamer-1\.0'; }
links_media "$work/linked/Ondalo" ||
    { echo "$linked_app/Ondalo has not the media engine linked in (-DONDALO_LINKED_MODULES=ON)" >&2; exit 2; }
for variant in modules old; do
    [ -e "$work/$variant/Ondalo" ] || continue
    ! links_media "$work/$variant/Ondalo" ||
        { echo "${app_of[$variant]}/Ondalo links the media engine: not a modules build" >&2; exit 2; }
done
# The default catalogue (both copies from one build) and the shipped files.
use_catalogue() { # use_catalogue default|1000
    local variant
    for variant in "${variants[@]}"; do
        rm -f "$work/$variant"/{dttree.dat,dtlb.dat,Ondalo.ini}
        if [ "$1" = default ]; then
            cp "$modules_app"/{dttree.dat,dtlb.dat} "$work/$variant/"
        else
            write_catalogue "$1" "\r\n" "$work/$variant/dttree.dat"
        fi
        cp "$modules_app"/{default.gif,ondhelp.html} "$work/$variant/"
    done
}

start_display
start_stations "$shape"
check_stations "$shape"
start_listener first_audio_watch
url=${shape_url[$shape]}

spread() { printf '%s\n' "$@" | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s-%s", lo, hi }'; }
# lower_in FIRST_VALUES SECOND_VALUES: in how many rounds of how many the
# first was the lower, round by round.
lower_in() {
    awk -v a="$1" -v b="$2" 'BEGIN { n = split(a, x, " "); split(b, y, " ")
        for (i = 1; i <= n; i++) if (x[i] + 0 < y[i] + 0) lower++
        printf "%d/%d", lower, n }'
}
summary=()
report() { # report WHAT UNIT VALUES_BY_VARIANT [FLOOR_VALUES]
    local -n values=$3
    local m l o line
    # shellcheck disable=SC2086
    m=$(median ${values[modules]}) l=$(median ${values[linked]})
    # shellcheck disable=SC2086
    line=$(printf '%-30s modules %7s %s (%s)   linked %7s %s (%s)   modules/linked %s, modules lower in %s' \
        "$1" "$m" "$2" "$(spread ${values[modules]})" "$l" "$2" "$(spread ${values[linked]})" "$(ratio "$m" "$l")" \
        "$(lower_in "${values[modules]}" "${values[linked]}")")
    if [ -n "$old_app" ]; then
        # shellcheck disable=SC2086
        o=$(median ${values[old]})
        # shellcheck disable=SC2086
        line+=$(printf '   old %7s %s (%s)   modules/old %s, modules lower in %s' \
            "$o" "$2" "$(spread ${values[old]})" "$(ratio "$m" "$o")" "$(lower_in "${values[modules]}" "${values[old]}")")
    fi
    if [ -n "${5:-}" ]; then
        local f
        # shellcheck disable=SC2086
        f=$(median $5)
        # shellcheck disable=SC2086
        line+=$(printf '   floor %s (%s), modules/floor %s, linked/floor %s' \
            "$f" "$(spread $5)" "$(ratio "$m" "$f")" "$(ratio "$l" "$f")")
    fi
    summary+=("$line")
    echo "$line"
}

# Start to the window mapped.
watch_tool=$bench_build/startup_window_watch
for catalogue in default 1000; do
    use_catalogue "$catalogue"
    # The first start of each writes its settings and warms the file cache.
    for variant in "${variants[@]}"; do "$watch_tool" "$work/$variant/Ondalo" >/dev/null; done
    "$watch_tool" "$bench_build/startup_bare_window" 1000 >/dev/null
    declare -A ms=() cpu=()
    for round in $(seq "$rounds"); do
        line="start, $catalogue catalogue, round $round:"
        for variant in "${variants[@]}" floor; do
            if [ "$variant" = floor ]; then
                read -r m c < <("$watch_tool" "$bench_build/startup_bare_window" 1000)
            else
                read -r m c < <("$watch_tool" "$work/$variant/Ondalo")
            fi
            ms[$variant]+=" $m" cpu[$variant]+=" $c"
            line+=" $variant $m ms ($c ms cpu)"
        done
        echo "$line"
    done
    report "start to window, $catalogue" ms ms "${ms[floor]}"
    report "cpu to window, $catalogue" ms cpu "${cpu[floor]}"
    unset ms cpu
done

# First Play to first sound, and the peak memory before and after it.
use_catalogue default
first_sound() {
    echo "first $1" >&"${watch[1]}"
    local answer
    read -r answer <&"${watch[0]}"
    echo "${answer#first_audio_ms }"
}
first_play() { # first_play VARIANT: "SOUND_MS PEAK_BEFORE_KIB PEAK_AFTER_KIB"
    GST_DEBUG=pulse:2 "$work/$1/Ondalo" >>"$work/player-$1.log" 2>&1 &
    player=$!
    wait_until_listening "$player"
    player_win=$(player_window "$player")
    wait_for_media_controls "$player"
    sleep "$settle"
    open_url_dialog "$url"
    local before sound after
    before=$(peak_kib "$player")
    sound=$(first_sound "$press_return")
    sleep 1
    after=$(peak_kib "$player")
    end_player
    echo "$sound $before $after"
}
# The floor: the first play of a bare playbin in a process of its own,
# started afresh each round and given the same SETTLE before its play.
floor_play() {
    rm -f "$work/floor.fifo"
    mkfifo "$work/floor.fifo"
    GST_DEBUG=pulse:2 "$bench_build/floor_playbin" "$work/floor.fifo" 2>>"$work/floor.log" &
    local floor=$! sound
    sleep "$settle"
    sound=$(first_sound "echo 'play $url' > '$work/floor.fifo'")
    echo stop >"$work/floor.fifo"
    kill "$floor" 2>/dev/null || true
    wait "$floor" 2>/dev/null || true
    echo "$sound"
}
# One of each not counted: the first play on the machine maps the plugins
# from disk.
wait_for_burst "$shape"
for variant in "${variants[@]}"; do first_play "$variant" >/dev/null; done
floor_play >/dev/null
declare -A sound=() before=() after=()
floor_times=
for round in $(seq "$rounds"); do
    line="first play, round $round:"
    for variant in "${variants[@]}"; do
        read -r s b a < <(first_play "$variant")
        sound[$variant]+=" $s" before[$variant]+=" $((b / 1024))" after[$variant]+=" $((a / 1024))"
        line+=" $variant $s ms ($((b / 1024)) -> $((a / 1024)) MiB)"
    done
    f=$(floor_play)
    floor_times+=" $f"
    echo "$line, playbin $f ms"
done
report "first play to first sound" ms sound "$floor_times"
report "peak memory after start" MiB before
report "peak memory after first play" MiB after

echo "medians of $rounds rounds each, interleaved (lowest-highest in brackets):"
printf '%s\n' "${summary[@]}"
