#!/usr/bin/env bash
# A station that drops every PERIOD seconds, as a listener hears it: a real
# icecast2 mount fed in real time (SHAPE, default mp3-b64k) behind a loopback
# relay (drop-relay.py) that cuts every connection PERIOD s after it came,
# with a close or a reset (HOW). The player runs on an X display with a
# window manager, its window shown, the station opened through its open-URL
# dialog, and reconnects by itself; for DURATION seconds a listener on the
# null sink's monitor lists every silence of 10 ms or more (tone_watch; the
# station's sine has none of its own). Prints the silences (count, longest,
# median, each), the connections the relay saw, and the sink's underflows.
#
#   bench/realrate/drop-run.sh APP_FOLDER [DURATION=1800] [HOW=close] [SHAPE=mp3-b64k] [PERIOD=60]
#
# Needs what first-sound.sh needs.
set -euo pipefail

source "$(dirname "$0")/real-rate-station.sh"
run_on_private_bus "$@"

app_build=${1:?usage: drop-run.sh APP_FOLDER [DURATION] [HOW] [SHAPE] [PERIOD]}
duration=${2:-1800}
how=${3:-close}
shape=${4:-mp3-b64k}
period=${5:-60}
real_rate_setup "$app_build"
start_stations "$shape"
check_stations "$shape"
[ "$(shape_field "$shape" 2)" != hls ] || { echo "the relay stands before icecast2: choose an icecast2 shape" >&2; exit 2; }
wait_for_burst "$shape"
start_display

python3 "$(dirname "$0")/drop-relay.py" "$icecast_port" "$period" "$how" >"$work/relay.port" 2>>"$work/relay.log" &
relay=$!
at_exit 'kill "$relay"'
until grep -q '^port ' "$work/relay.port" 2>/dev/null; do
    kill -0 "$relay" 2>/dev/null || { echo "the relay did not start:" >&2; cat "$work/relay.log" >&2; exit 1; }
    sleep 0.05
done
url=http://127.0.0.1:$(sed -n 's/^port //p' "$work/relay.port")/$shape

start_listener tone_watch

start_windowed_player
wait_for_media_controls "$player"
open_url_dialog "$url"
echo "tone $(shape_tone "$shape") $press_return" >&"${watch[1]}"
read -r heard <&"${watch[0]}"
wait_dialog_closed
[ "$heard" != "tone_ms none" ] || { echo "the player did not play $url" >&2; tail -20 "$work/player.log" >&2; exit 1; }
echo "first sound ${heard#tone_ms } ms; listening $duration s, the relay cutting each connection after $period s ($how)"
before=$(underflows "$work/player.log")
echo "silences $duration" >&"${watch[1]}"
read -r silences <&"${watch[0]}"
status=$(playback_status)
read -r _ count _ longest _ median _ all <<<"$silences"
echo "player, $duration s of $shape, drops every $period s ($how): $count silences of 10 ms or more," \
    "longest $longest ms, median $median ms; status at the end: $status"
echo "each silence (ms): $all"
echo "connections the relay saw: $(grep -c '^connection' "$work/relay.log" || true)," \
    "cut by the relay: $(grep -c ": $how after" "$work/relay.log" || true)," \
    "underflows reported by the sink: $(( $(underflows "$work/player.log") - before ))"
# ONDALO_KEEP_LOGS=FOLDER keeps the player's and the relay's logs there.
[ -z "${ONDALO_KEEP_LOGS:-}" ] || cp "$work/player.log" "$work/relay.log" "$ONDALO_KEEP_LOGS/"
