#!/usr/bin/env bash
# The stream endurance run heard at a private sound server's null sink
# rather than at a fakesink: the engine plays to the system output and the
# silence at each drop is taken at the sink's monitor.
#
#   bench/playback/endurance-at-sound-server.sh [build/app] [seconds] [drop-every-seconds]
#
# Not part of the tests. Needs pulseaudio and the built benchmarks.
set -euo pipefail

source "$(dirname "$0")/../support/player-folder.sh"
app_build=${1:-build/app}
seconds=${2:-1800}
drop_every=${3:-60}
bench_build=$(realpath "$app_build/../bench")
prepare_player_folder "$app_build"
start_private_sound_server
"$bench_build/bench_stream_endurance" "$seconds" "$drop_every" --sound-server
