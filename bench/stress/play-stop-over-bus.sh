#!/usr/bin/env bash
# Play and Stop in quick succession through the built player's media-control
# bus, as media keys and double clicks do: PAIRS pairs (1 000 by default)
# against the loopback radio, half of them with a pause of up to
# ONDALO_PAUSE_MS (100 by default) between Play and Stop so that Stop meets
# every stage of an opening. The player must be alive after all of them and
# close normally, with its save.
#
#   [ONDALO_STATION_URL=URL] [ONDALO_PAUSE_MS=MS] \
#       bench/stress/play-stop-over-bus.sh [build/app] [pairs]
#
# ONDALO_KEEP_LOGS=FOLDER keeps the player's log there.
# ONDALO_STATION_URL plays that station instead of the loopback radio (a
# real-rate server: play-stop-under-load.sh). A core of a player that dies
# is kept as $ONDALO_CORE_DIR/core-<pair> when that folder is named (and
# core dumps are on).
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
if [ -n "${ONDALO_STATION_URL:-}" ]; then
    stream_url=$ONDALO_STATION_URL
else
    start_loopback_radio "$app_build"
fi
pause_ms=${ONDALO_PAUSE_MS:-100}

# The player's own folder as the working folder, so that a core lands there.
(cd "$work" && exec "$work/Ondalo") >"$work/player.log" 2>&1 &
pid=$!
wait_until_listening "$pid"
wait_for_media_controls "$pid"

# keep_player_remains WHEN: the core (if any) and the log of a player that died.
keep_player_remains() {
    [ -n "${ONDALO_CORE_DIR:-}" ] || return 0
    mkdir -p "$ONDALO_CORE_DIR"
    local core
    for core in "$work"/core*; do [ -e "$core" ] && mv "$core" "$ONDALO_CORE_DIR/core-$1"; done
    cp "$work/player.log" "$ONDALO_CORE_DIR/player-$1.log"
    cp "$work/Ondalo" "$ONDALO_CORE_DIR/Ondalo-$1"
}

media_call OpenUri "string:$stream_url"
sleep 2
status=$(playback_status)
[ "$status" = Playing ] || { echo "the stream does not play before the pairs ($status)" >&2; exit 1; }
for pair in $(seq "$pairs"); do
    media_call Play
    if [ "$pause_ms" -gt 0 ] && [ $((pair % 2)) -eq 0 ]; then sleep "$(printf '0.%03d' $((RANDOM % (pause_ms + 1))))"; fi
    media_call Stop
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" && status=0 || status=$?
        echo "the player ended after $pair pairs (status $status)" >&2
        keep_player_remains "$pair"
        exit 1
    fi
done

# Every call queued is answered before the close request is.
dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.ondalo /org/mpris/MediaPlayer2 \
    org.freedesktop.DBus.Peer.Ping >/dev/null
rm -f "$work/Ondalo.ini"
kill -TERM "$pid"
wait "$pid" && status=0 || status=$?
# A close on SIGTERM saves, then ends with 128 + 15.
[ "$status" -eq 143 ] || { echo "the player ended with status $status after the pairs" >&2; keep_player_remains end; exit 1; }
# ONDALO_KEEP_LOGS=FOLDER keeps the player's log there.
[ -z "${ONDALO_KEEP_LOGS:-}" ] || cp "$work/player.log" "$ONDALO_KEEP_LOGS/"
[ -s "$work/Ondalo.ini" ] || { echo "the player closed without its save" >&2; exit 1; }
echo "pairs: $pairs, the player alive after all of them and closed normally with its save"
