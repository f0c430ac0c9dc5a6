#!/usr/bin/env bash
# What a screen reader is told of the main window's status while a stream
# buffers and plays: the built player on a private session bus with its
# accessibility bus, playing the loopback radio's MP3 stream (opened over
# the media-control bus), watched through AT-SPI by status-heard.py.
#
#   scripts/accessibility/status-heard.sh [build/app] [seconds]
#
# Needs a display ($DISPLAY; Xvfb will do), at-spi2-core, python3-pyatspi,
# pulseaudio, dbus-run-session and the built player and loopback_radio
# (./build.sh bench builds both). Not part of the tests: the accessibility
# bus and its registry are a desktop's services, not a test's.
set -euo pipefail

here=$(dirname "$0")
source "$here/../../bench/support/player-folder.sh"
run_on_private_bus "$@"

app_build=${1:-build/app}
seconds=${2:-8}
[ -n "${DISPLAY:-}" ] || { echo "needs a display (DISPLAY)" >&2; exit 2; }
export QT_QPA_PLATFORM=xcb
prepare_player_folder "$app_build"
copy_shipped_data "$app_build"
start_private_sound_server
start_loopback_radio "$app_build"

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
at_exit "kill $!"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0

"$work/Ondalo" >"$work/player.log" 2>&1 &
player=$!
at_exit "kill $player"
wait_until_listening "$player"
wait_for_media_controls "$player"

# The listener's lines go to a file (bash keeps one coprocess: the radio's).
/usr/bin/python3 "$here/status-heard.py" "$seconds" >"$work/heard.txt" &
listener=$!
at_exit "kill $listener"
until grep -qx ready "$work/heard.txt"; do
    kill -0 "$listener" 2>/dev/null || { cat "$work/heard.txt"; exit 1; }
    sleep 0.1
done
media_call OpenUri "string:$stream_url"
sleep $((seconds - 2))
media_call Stop
wait "$listener" || true
cat "$work/heard.txt"
