#!/usr/bin/env bash
# First sound at the sound server as a listener meets it, per station shape
# (real-rate-station.sh lists them: icecast2 mounts fed in real time by
# ffmpeg, MP3 with and without icy-br and with bursts of 0, 64 and 256 KiB,
# AAC, Ogg Vorbis, and a live HLS list), against its floor, in the same run:
#
#   warm   the player already running on an X display with a window
#          manager, its window shown; the address typed into its open-URL
#          dialog (File menu, Alt+F O) and timed from just before Return;
#          floor: a bare playbin in a running process (floor_playbin, a
#          line into its named pipe).
#   cold   `Ondalo URL` started from a shell with no player running, timed
#          from just before the process start; floor: `gst-launch-1.0
#          playbin uri=URL` from its process start.
#
# Each ROUNDS times per shape, player and floor in turn; one listener on the
# private null sink's monitor times both (first_audio_watch). Prints every
# round, the medians and their ratio per shape, and beside them the ms a
# bare socket waits for the station's first byte of audio (first-byte.py):
# the server's share, which no player can go below. With LISTEN > 0, then
# plays LISTEN seconds of each shape with each warm side and counts the
# silences of 10 ms or more at the monitor and the sink's underflow
# warnings.
#
#   bench/realrate/first-sound.sh APP_FOLDER [ROUNDS=7] [SHAPES=all] [LISTEN=0] [PARTS=warm,cold]
#
# e.g. bench/realrate/first-sound.sh build/app 7 mp3-b0,mp3-br-b0,hls
# Needs icecast2, ffmpeg, openbox, Xvfb, trayer, xdotool, pulseaudio,
# dbus-run-session and the built player and bench tools.
set -euo pipefail

source "$(dirname "$0")/real-rate-station.sh"
run_on_private_bus "$@"

app_build=${1:?usage: first-sound.sh APP_FOLDER [ROUNDS] [SHAPES] [LISTEN] [PARTS]}
rounds=${2:-7}
shapes=${3:-$all_shapes}
[ "$shapes" != all ] || shapes=$all_shapes
listen=${4:-0}
parts=${5:-warm,cold}
real_rate_setup "$app_build"
# ONDALO_KEEP_LOGS=FOLDER keeps the player's log there.
[ -z "${ONDALO_KEEP_LOGS:-}" ] || at_exit 'cp "$work/player.log" "$ONDALO_KEEP_LOGS/"'
start_stations "$shapes"
check_stations "$shapes"
start_display

start_listener first_audio_watch

# server_first_byte URL: the ms a bare socket waits for the station's first
# byte of audio, which no player can sound before.
server_first_byte() { python3 "$(dirname "$0")/first-byte.py" "$1" | awk '{ print $4 }'; }

# first_sound COMMAND: the ms to the first sound after COMMAND.
first_sound() {
    echo "first $1" >&"${watch[1]}"
    local answer
    read -r answer <&"${watch[0]}"
    echo "${answer#first_audio_ms }"
}

summary=()
report() { # report WHAT SHAPE PLAYER_TIMES FLOOR_TIMES SERVER_TIMES
    local p f s
    # shellcheck disable=SC2086
    p=$(median $3) f=$(median $4) s=$(median $5)
    summary+=("$(printf '%-5s %-12s player %8s ms   floor %8s ms   ratio %s   server first byte %s ms (%s of the floor)' \
        "$1" "$2" "$p" "$f" "$(ratio "$p" "$f")" "$s" "$(ratio "$s" "$f")")")
    echo "${summary[-1]}"
}

if [[ ,$parts, == *,warm,* ]]; then
    mkfifo "$work/floor.fifo"
    GST_DEBUG=pulse:2 "$bench_build/floor_playbin" "$work/floor.fifo" 2>"$work/floor.log" &
    floor=$!
    at_exit 'kill "$floor"'
    start_windowed_player
    wait_for_media_controls "$player"
    player_play() { open_url_dialog "$1"; first_sound "$press_return"; wait_dialog_closed; }
    floor_play() { first_sound "echo 'play $1' > '$work/floor.fifo'"; }
    stop_player() { media_call Stop; }
    stop_floor() { echo stop >"$work/floor.fifo"; }
    # One warm-up each: the first play of a process maps its plugins.
    first_name=${shapes%%,*}
    player_play "${shape_url[$first_name]}" >/dev/null; stop_player
    floor_play "${shape_url[$first_name]}" >/dev/null; stop_floor
    for name in $(shape_list "$shapes"); do
        wait_for_burst "$name"
        url=${shape_url[$name]}
        player_times= floor_times= server_times=
        for round in $(seq "$rounds"); do
            p=$(player_play "$url"); stop_player
            f=$(floor_play "$url"); stop_floor
            s=$(server_first_byte "$url")
            player_times+=" $p" floor_times+=" $f" server_times+=" $s"
            echo "warm $name round $round: player $p ms, playbin $f ms, server's first byte $s ms"
        done
        report warm "$name" "$player_times" "$floor_times" "$server_times"
    done

    if [ "$listen" -gt 0 ]; then
        for name in $(shape_list "$shapes"); do
            url=${shape_url[$name]}
            before=$(underflows "$work/player.log")
            player_play "$url" >/dev/null
            echo "silences $listen" >&"${watch[1]}"; read -r heard <&"${watch[0]}"
            stop_player
            echo "listen $name player, $listen s: $heard, $(( $(underflows "$work/player.log") - before )) underflows"
            before=$(underflows "$work/floor.log")
            floor_play "$url" >/dev/null
            echo "silences $listen" >&"${watch[1]}"; read -r heard <&"${watch[0]}"
            stop_floor
            echo "listen $name playbin, $listen s: $heard, $(( $(underflows "$work/floor.log") - before )) underflows"
        done
    fi
    end_player
fi

if [[ ,$parts, == *,cold,* ]]; then
    # Each side started by the listener's shell, its process id left in a
    # file so that the round can end it.
    cold_player() {
        first_sound "GST_DEBUG=pulse:2 '$work/Ondalo' '$1' >>'$work/player.log' 2>&1 & echo \$! >'$work/cold.pid'"
    }
    cold_floor() {
        first_sound "gst-launch-1.0 -q playbin uri='$1' >>'$work/gst-launch.log' 2>&1 & echo \$! >'$work/cold.pid'"
    }
    end_cold() {
        player=$(cat "$work/cold.pid")
        end_player
    }
    for name in $(shape_list "$shapes"); do
        wait_for_burst "$name"
        url=${shape_url[$name]}
        player_times= floor_times= server_times=
        for round in $(seq "$rounds"); do
            p=$(cold_player "$url"); end_cold
            f=$(cold_floor "$url"); end_cold
            s=$(server_first_byte "$url")
            player_times+=" $p" floor_times+=" $f" server_times+=" $s"
            echo "cold $name round $round: player $p ms, gst-launch-1.0 $f ms, server's first byte $s ms"
        done
        report cold "$name" "$player_times" "$floor_times" "$server_times"
    done
fi

echo "medians of $rounds rounds (ms from just before Return / the process start to the first sound):"
printf '%s\n' "${summary[@]}"
