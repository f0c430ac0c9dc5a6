#!/usr/bin/env bash
# Set-up, build and run on Debian 12.
#   ./build.sh run    install what is missing, build, run the player
#   ./build.sh test   install what is missing, build, run every test
#   ./build.sh bench  install what is missing, build, run the benchmarks
#   ./build.sh install      install what is missing, build, install the player
#                           for this user (~/.local/share/ondalo, a menu entry)
#   ./build.sh uninstall    remove that install, keeping the user's data files
#   ./build.sh deb          install what is missing, build the Debian package
#                           build-deb/ondalo_VERSION_ARCH.deb (for every user)
set -euo pipefail
cd "$(dirname "$0")"
action=${1:-run}

packages=(
  g++ cmake ninja-build pkg-config git qt6-base-dev qt6-webengine-dev libgl-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base
  gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-plugins-ugly
  gstreamer1.0-libav gstreamer1.0-tools glib-networking libgtest-dev
  libgmock-dev libbenchmark-dev clang libclang-rt-14-dev xvfb xauth trayer
  xdotool imagemagick fonts-wqy-microhei qt6-translations-l10n dbus-daemon xdg-utils
  qt6-wayland
  qt6-l10n-tools qt6-tools-dev
  librsvg2-bin desktop-file-utils appstream dpkg-dev libxcb1-dev
  pulseaudio pulseaudio-utils gstreamer1.0-pulseaudio libsoup-3.0-dev libicu-dev libqt6svg6
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# One build folder for every command: each builds the targets it needs, so a
# later command reuses what an earlier one compiled.
#   build_main              everything the tests need (programs and tests)
#   build_main programs     the programs, their modules and the data only
#   build_main programs benchmarks
build_main() {
  local werror=OFF
  [ "${CI:-}" = "true" ] && werror=ON
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DONDALO_WERROR=$werror
  if [ $# -gt 0 ]; then
    cmake --build build --target "$@"
  else
    cmake --build build
  fi
}

# libFuzzer needs clang; the fuzz targets get a build of their own.
run_fuzzers() {
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DONDALO_FUZZ=ON
  cmake --build build-fuzz
  local seconds=${FUZZ_SECONDS:-10}
  for target in build-fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    local corpus="build-fuzz/corpus/$(basename "$target")"
    mkdir -p "$corpus"
    echo "Fuzzing $(basename "$target") for ${seconds}s"
    "$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=0 "$corpus" fuzz/corpus/"$(basename "$target")" 2>&1 | tail -n 2
  done
}

# A private X display with a notification area, for the tray tests.
start_tray_display() {
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  local xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$number_file" ] && break; sleep 0.1; done
  local display=":$(cat "$number_file")"
  rm -f "$number_file"
  DISPLAY=$display trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 &
  local trayer_pid=$!
  trap "kill $trayer_pid $xvfb_pid 2>/dev/null || true" EXIT
  sleep 1
  export ONDALO_TRAY_DISPLAY=$display
}

# Removing needs nothing built or installed first.
if [ "$action" = uninstall ]; then
  exec scripts/uninstall-user.sh
fi

begin_install=$SECONDS
install_missing
echo "install_missing: $((SECONDS - begin_install)) s"
case "$action" in
  run)
    build_main programs
    exec build/app/Ondalo
    ;;
  test)
    # Where the time goes, printed at the end (the slowest tests are in
    # ctest's own list above it).
    timed() { local begin=$SECONDS; "$@"; phases+=("$1: $((SECONDS - begin)) s"); }
    phases=()
    timed run_fuzzers
    timed build_main
    # Tests get private runtime and config folders, never the user's.
    XDG_RUNTIME_DIR=$(mktemp -d) XDG_CONFIG_HOME=$(mktemp -d)
    chmod 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR XDG_CONFIG_HOME
    start_tray_display
    timed ctest --test-dir build --output-on-failure -j 2
    printf '%s\n' "${phases[@]}"
    ;;
  bench)
    build_main programs benchmarks
    for b in build/bench/bench_*; do [ -x "$b" ] && "$b"; done
    bench/startup/startup-vs-bare-window.sh build/app
    ;;
  install)
    build_main programs
    scripts/install-user.sh build/app build/desktop
    ;;
  deb)
    exec scripts/build-deb.sh
    ;;
  *)
    echo "usage: $0 run|test|bench|install|uninstall|deb" >&2
    exit 2
    ;;
esac
