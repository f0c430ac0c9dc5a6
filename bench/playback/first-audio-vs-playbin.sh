#!/usr/bin/env bash
# First audio at the sound server, against its floor: the built player asked
# to play the loopback radio's live MP3 stream over the media-control bus
# (OpenUri, the road of an address typed in the open-URL dialog) and a bare
# playbin in a process that has initialised GStreamer already
# (floor_playbin), in turn, ROUNDS times each after one warm-up each. Each
# request is a line into a named pipe read by a program running already: the
# floor, and for the player media_call_relay, a media-control client on the
# bus (a client started per request took longer to start and join the bus
# than the player took over the request). A listener on the private
# PulseAudio null sink's monitor times each from just before the request to
# the first sound played (first_audio_watch). Prints each time, the medians
# and their ratio.
#
# Then plays LISTEN seconds with each and counts the silences of 10 ms or
# more in the output and the underflows the sink reported: the stream itself
# has a short quiet seam every 4 s (its loop), which the floor shows too.
#
#   bench/playback/first-audio-vs-playbin.sh [build/app] [rounds] [listen seconds] [stream]
#
# stream: /live.mp3 (the default) bursts 64 KiB on connection as Icecast
# does; /slow.mp3 sends in real time from the first byte, as a server
# without a burst does, so that a player buffering ahead waits for it.
#
# Not part of the tests. Needs pulseaudio, dbus-run-session and the built
# player and bench tools (./build.sh bench builds them).
set -euo pipefail

source "$(dirname "$0")/../support/player-folder.sh"
run_on_private_bus "$@"

app_build=${1:-build/app}
rounds=${2:-5}
listen=${3:-600}
stream_path=${4:-/live.mp3}
bench_build=$(realpath "$app_build/../bench")
prepare_player_folder "$app_build"
copy_shipped_data "$app_build"
start_private_sound_server

start_loopback_radio "$app_build"
stream_url=${stream_url%/live.mp3}$stream_path
mkfifo "$work/floor.fifo"
"$bench_build/floor_playbin" "$work/floor.fifo" 2>"$work/floor.log" &
floor=$!
coproc watch { exec "$bench_build/first_audio_watch" null.monitor; }
relay=
at_exit 'kill "$floor" "$watch_PID" $relay'
read -r ready <&"${watch[0]}"
[ "$ready" = ready ] || { echo "the listener did not start" >&2; exit 1; }

# Only the sound-server elements' warnings (an underflow is one), so that
# the log stays small.
GST_DEBUG=pulse:2 "$work/Ondalo" >"$work/player.log" 2>&1 &
player=$!
wait_until_listening "$player"
wait_for_media_controls "$player"

# Each side gets its request the same way, a line into a named pipe read
# by a program that is running already: the floor itself, and for the
# player a media-control client already on the bus.
mkfifo "$work/player.fifo"
"$bench_build/media_call_relay" "$work/player.fifo" org.mpris.MediaPlayer2.ondalo 2>"$work/relay.log" &
relay=$!
player_play="echo 'open $stream_url' > '$work/player.fifo'"
floor_play="echo 'play $stream_url' > '$work/floor.fifo'"

# first_audio COMMAND: the ms to the first sound after COMMAND.
first_audio() {
    echo "first $1" >&"${watch[1]}"
    local answer
    read -r answer <&"${watch[0]}"
    echo "${answer#first_audio_ms }"
}
stop_player() { media_call Stop; }
stop_floor() { echo stop > "$work/floor.fifo"; }

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

first_audio "$player_play" >/dev/null; stop_player
first_audio "$floor_play" >/dev/null; stop_floor
player_times=() floor_times=()
for round in $(seq "$rounds"); do
    player_times+=("$(first_audio "$player_play")"); stop_player
    floor_times+=("$(first_audio "$floor_play")"); stop_floor
    echo "round $round: player ${player_times[-1]} ms, playbin ${floor_times[-1]} ms"
done
case " ${player_times[*]} ${floor_times[*]} " in
    *" none "*|*not-silent*) echo "a round heard no sound" >&2; cat "$work/player.log" >&2; exit 1 ;;
esac
player_median=$(echo "${player_times[*]}" | median)
floor_median=$(echo "${floor_times[*]}" | median)
echo "first audio, median of $rounds: player $player_median ms, bare playbin $floor_median ms"
awk -v p="$player_median" -v f="$floor_median" 'BEGIN { printf "ratio player / playbin: %.2f\n", p / f }'

[ "$listen" -gt 0 ] || exit 0
underflows() { grep -c 'Got underflow' "$1" || true; }
# listen_to COMMAND NAME LOG: plays for $listen seconds and reports the
# silences, and the underflows the sink wrote to LOG meanwhile (those of the
# start before it do not count).
listen_to() {
    first_audio "$1" >/dev/null
    local before answer
    before=$(underflows "$3")
    echo "silences $listen" >&"${watch[1]}"
    read -r answer <&"${watch[0]}"
    echo "$2, $listen s playing: $answer, $(( $(underflows "$3") - before )) underflows reported by the sink"
}
listen_to "$player_play" player "$work/player.log"
stop_player
GST_DEBUG=pulse:2 "$bench_build/floor_playbin" "$work/floor.fifo" 2>"$work/floor-listen.log" &
kill "$floor"; floor=$!
listen_to "$floor_play" "bare playbin" "$work/floor-listen.log"
