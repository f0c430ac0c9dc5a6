#!/usr/bin/env bash
# The sound server killed under the playing player and started again, as a
# crash of the server or a user restarting it does: after Stop and Play the
# stream must reach the new server, and the player must close normally.
# Whether the stream came back by itself before that (the player reconnects
# a stream that lost its output) is reported: it does in most runs, and in
# about one run of six the player ends the stream as stopped instead.
#
#   bench/stress/sound-server-restart.sh [build/app]
#
# Not part of the tests (the tests restart a server of their own under the
# engine). Needs pulseaudio, pactl, dbus-run-session and the built player
# and loopback_radio (./build.sh bench builds both).
set -euo pipefail

source "$(dirname "$0")/../support/player-folder.sh"
run_on_private_bus "$@"

app_build=${1:-build/app}
prepare_player_folder "$app_build"
copy_shipped_data "$app_build"
start_private_sound_server

start_loopback_radio "$app_build"

"$work/Ondalo" >"$work/player.log" 2>&1 &
pid=$!
wait_until_listening "$pid"
wait_for_media_controls "$pid"

# The player's streams at the sound server, 0 when there is no server.
streams() { XDG_RUNTIME_DIR=$runtime pactl list short sink-inputs 2>/dev/null | wc -l; }
# until_streams N [SECONDS]: waits up to SECONDS (10) for N streams; fails otherwise.
until_streams() {
    for _ in $(seq $((${2:-10} * 10))); do [ "$(streams)" -eq "$1" ] && return 0; sleep 0.1; done
    return 1
}

media_call OpenUri "string:$stream_url"
until_streams 1 || { echo "the stream never reached the sound server" >&2; exit 1; }
echo "playing: $(streams) stream at the sound server"

kill -9 "$(cat "$runtime/pulse/pid")"
sleep 2
start_private_sound_server
echo "the sound server was killed and started again"
# The reconnection waits 1, 2, 4 and 8 s between its tries.
if until_streams 1 20; then
    echo "the stream came back by itself: $(streams) stream at the new sound server"
else
    echo "the stream did not come back by itself (playback status: $(playback_status))"
fi

media_call Stop
sleep 1
media_call Play
if ! until_streams 1; then
    echo "after Stop and Play the stream did not reach the new sound server" >&2
    kill -0 "$pid" 2>/dev/null || echo "the player has ended" >&2
    tail -n 20 "$work/player.log" >&2
    exit 1
fi
echo "after Stop and Play: $(streams) stream at the new sound server"

media_call Stop
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
# A logout's SIGTERM ends the player, once saved, with the signal's status.
[ "$status" -eq 143 ] || { echo "the player ended with status $status" >&2; exit 1; }
echo "the player closed normally"
