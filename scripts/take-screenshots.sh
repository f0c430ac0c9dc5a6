#!/usr/bin/env bash
# Takes the screenshots that the AppStream metainfo lists, in English and in
# Chinese, into data/screenshots/: the main window with its catalogue, the
# station directory with results, and the tray menu. Runs the built player
# (build/app, from ./build.sh run or test) on a private X display with a
# notification area, with the stations of bench/directory/directory-standin.py
# on loopback, in a scratch application folder and profile: nothing of the
# user's is read or changed.
#   scripts/take-screenshots.sh [APPLICATION_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
app_source=${1:-build/app}
out=data/screenshots

fail() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}
for tool in Xvfb trayer xdotool import convert python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (Debian packages xvfb, trayer, xdotool, imagemagick, python3)"
done
[ -x "$app_source/Ondalo" ] || fail "$app_source has no built player: run ./build.sh run or ./build.sh test first"

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf -- "$scratch"
}
trap cleanup EXIT

# The display: as large as a laptop's, with a tray at its bottom right.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$scratch/display")"
trayer --edge bottom --align right --widthtype pixel --width 120 --height 28 >/dev/null 2>&1 &
pids+=($!)

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 bench/directory/directory-standin.py "$port" 40 >/dev/null 2>&1 &
pids+=($!)

mkdir -p -- "$out"
# The player's shown windows larger than its tray icon (titles in Chinese are
# no use to xdotool's search), one a line.
player_windows() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^Ondalo$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    [ "$WIDTH" -gt 60 ] && [ "$HEIGHT" -gt 60 ] && echo "$id"
  done
}
# Waits for a window of the player's other than those named; prints its id.
new_window() {
  local id
  for _ in $(seq 100); do
    for id in $(player_windows); do
      [[ " $* " == *" $id "* ]] || { echo "$id"; return; }
    done
    sleep 0.1
  done
  fail "no new window of the player appeared"
}
shoot() { # WINDOW FILE
  sleep 1 # the last paint
  import -window "$1" "$scratch/shot.png"
  convert "$scratch/shot.png" -strip "$2"
}

# shoot_language SUFFIX LOCALE
shoot_language() {
  local suffix=$1 locale=$2
  local app=$scratch/app-$suffix
  rm -rf -- "$app" && cp -r -- "$app_source" "$app"
  local runtime=$scratch/runtime-$suffix
  mkdir -p -m 700 -- "$runtime"
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$locale" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime" \
    XDG_CONFIG_HOME="$scratch/config-$suffix" XDG_DATA_HOME="$scratch/data-$suffix" XDG_CACHE_HOME="$scratch/cache-$suffix" \
    DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent ONDALO_DIRECTORY_URL="http://127.0.0.1:$port" \
    ONDALO_AUDIO_SINK="fakesink sync=true" "$app/Ondalo" >"$scratch/player-$suffix.log" 2>&1 &
  local player=$!
  pids+=($player)
  local main
  main=$(new_window)
  xdotool windowmove "$main" 40 40
  xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
  # A group opened, a station in it chosen.
  xdotool key --delay 150 Right Down Down
  shoot "$main" "$out/main-window-$suffix.png"

  xdotool key ctrl+f
  local directory
  directory=$(new_window "$main")
  xdotool windowmove "$directory" 40 40
  xdotool type --delay 60 jazz
  xdotool key Return
  sleep 2 # the results and their rows
  shoot "$directory" "$out/station-directory-$suffix.png"
  xdotool key Escape

  # The tray menu opens at the mouse, above the notification area.
  xdotool mousemove $((1280 - 14)) $((800 - 14)) click 3
  local menu
  menu=$(new_window "$main")
  shoot "$menu" "$out/tray-menu-$suffix.png"
  xdotool key Escape
  kill "$player"
  wait "$player" 2>/dev/null || true
}

shoot_language en en_US.UTF-8
shoot_language zh zh_CN.UTF-8
for f in "$out"/*.png; do
  echo "$f: $(identify -format '%wx%h' "$f")"
done
