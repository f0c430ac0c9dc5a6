# Shared by the scripts that run the built player: sourced, not run.

# What the exit ends besides the player and its folders (at_exit COMMAND,
# the last added first), so that each helper that starts something says how
# it ends and no script writes its own exit trap.
exit_commands=()
at_exit() { exit_commands=("$1" "${exit_commands[@]}"); }
run_exit_commands() {
    local command
    for command in "${exit_commands[@]}"; do eval "$command" 2>/dev/null || true; done
    pkill -9 -f "$work/Ondalo" 2>/dev/null || true
    rm -rf "$work" "$runtime"
}

# A temporary application folder ($work) with a copy of the player and its
# media engine and network modules, private runtime and config folders, all
# removed on exit.
prepare_player_folder() {
    local player
    player=$(realpath "$1/Ondalo")
    work=$(mktemp -d)
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    trap run_exit_commands EXIT
    # A stress run that something else ends says so, instead of failing
    # later on a folder that its own clean-up removed.
    local signal
    for signal in HUP INT TERM PIPE; do
        trap "echo \"stopped by SIG$signal from outside at \$(date +%T)\" >&2; exit 1" "$signal"
    done
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$work/config
    cp "$player" "$work/Ondalo"
    # A build from before the modules has none, one from before the shared
    # library has none of that.
    local module
    for module in libondalo_shared.so ondalo_media_engine.so ondalo_network.so; do
        [ ! -e "$(dirname "$player")/$module" ] || cp "$(dirname "$player")/$module" "$work/"
    done
}

# write_catalogue NODES LINE_END FILE: a tree of groups of 99 stations.
write_catalogue() {
    awk -v nodes="$1" -v eol="$2" 'BEGIN {
        printf "2/World%s", eol
        for (n = 1; n < nodes; ) {
            printf "\t0/Group %d%s", n++, eol
            for (s = 0; s < 99 && n < nodes; s++)
                printf "\t\t1/Station %d%s", n++, eol
        }
    }' > "$3"
}

# Waits until the player with pid $1 listens for close requests, the last
# step of its start-up; fails when it ends first.
wait_until_listening() {
    until compgen -G "$runtime/ondalo/window-*-$1" >/dev/null; do
        kill -0 "$1" 2>/dev/null || { echo "the player ended during start-up" >&2; exit 1; }
        sleep 0.005
    done
}

# Runs the calling script again on a private session bus, once, so that no
# other player on the machine answers: call first, with the script's arguments.
run_on_private_bus() {
    [ -n "${ONDALO_PRIVATE_BUS:-}" ] && return
    ONDALO_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
}

# The player's media-control bus: a method call without waiting for its answer,
# as media keys send them (dbus-send's default would be a signal, which the
# player rightly ignores), and the playback status.
media_call() {
    dbus-send --session --type=method_call --dest=org.mpris.MediaPlayer2.ondalo /org/mpris/MediaPlayer2 \
        "org.mpris.MediaPlayer2.Player.$1" "${@:2}"
}
playback_status() {
    dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.ondalo /org/mpris/MediaPlayer2 \
        org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player string:PlaybackStatus |
        sed -n 's/.*string "\(.*\)".*/\1/p'
}

# Waits until the player with pid $1 has its name on the bus; fails when it ends first.
wait_for_media_controls() {
    until dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.ondalo /org/mpris/MediaPlayer2 \
            org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1; do
        kill -0 "$1" 2>/dev/null || { echo "the player ended before its bus name came" >&2; exit 1; }
        sleep 0.05
    done
}

# The shipped catalogue and files from the build folder $1 beside the copied
# player, as a user's folder has them.
# The benchmarks' loopback radio (coproc "radio", ended on exit) for the
# build whose application folder is $1; stream_url is its live MP3 stream.
start_loopback_radio() {
    coproc radio { exec "$(realpath "$1/../bench/loopback_radio")"; }
    read -r stream_url <&"${radio[0]}"
    at_exit 'kill "$radio_PID"'
}

copy_shipped_data() {
    cp "$1"/{dttree.dat,dtlb.dat,default.gif,ondhelp.html} "$work/"
}

# A sound server of our own with one null sink (its monitor: null.monitor),
# so that every program measured plays to the same place; ended on exit.
# Called again, it starts the server again (after a kill).
start_private_sound_server() {
    [ -n "${sound_server_ends:-}" ] || { sound_server_ends=1; at_exit 'XDG_RUNTIME_DIR=$runtime pulseaudio --kill'; }
    mkdir -p "$runtime/pulse"
    XDG_RUNTIME_DIR=$runtime pulseaudio -n -L module-null-sink -L module-native-protocol-unix \
        --exit-idle-time=-1 --daemonize=yes >/dev/null 2>&1
    export PULSE_SERVER=unix:$runtime/pulse/native
}
