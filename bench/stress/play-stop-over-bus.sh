#!/usr/bin/env bash
# Play and Stop in quick succession through the built player's media-control
# bus, as media keys and double clicks do: PAIRS pairs (1 000 by default)
# against the loopback radio, half of them with a pause of up to 0.1 s
# between Play and Stop so that Stop meets every stage of an opening. The
# player must be alive after all of them and close normally.
#
#   bench/stress/play-stop-over-bus.sh [build/app] [pairs]
#
# Not part of the tests: it takes minutes. Needs pulseaudio, the built player and
# loopback_radio (./build.sh bench builds both), dbus-run-session.
set -euo pipefail

source "$(dirname "$0")/../support/player-folder.sh"
run_on_private_bus "$@"

app_build=${1:-build/app}
pairs=${2:-1000}
prepare_player_folder "$app_build"
# A stream with no audio output fails: a sound server of its own, whatever
# the machine has.
start_private_sound_server
start_loopback_radio "$app_build"

"$work/Ondalo" >/dev/null 2>&1 &
pid=$!
wait_until_listening "$pid"
wait_for_media_controls "$pid"

media_call OpenUri "string:$stream_url"
sleep 2
status=$(playback_status)
[ "$status" = Playing ] || { echo "the stream does not play before the pairs ($status)" >&2; exit 1; }
for pair in $(seq "$pairs"); do
    media_call Play
    if [ $((pair % 2)) -eq 0 ]; then sleep "0.0$((RANDOM % 10))$((RANDOM % 10))"; fi
    media_call Stop
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" && status=0 || status=$?
        echo "the player ended after $pair pairs (status $status)" >&2
        exit 1
    fi
done

# Every call queued is answered before the close request is.
dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.ondalo /org/mpris/MediaPlayer2 \
    org.freedesktop.DBus.Peer.Ping >/dev/null
kill -TERM "$pid"
wait "$pid" && status=0 || status=$?
# A close on SIGTERM saves, then ends with 128 + 15.
[ "$status" -eq 143 ] || { echo "the player ended with status $status after the pairs" >&2; exit 1; }
echo "pairs: $pairs, the player alive after all of them and closed normally"
