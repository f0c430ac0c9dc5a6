# Shared by the scripts that run the built player: sourced, not run.

# A temporary application folder ($work) with a copy of the player, private
# runtime and config folders, all removed on exit.
prepare_player_folder() {
    local player
    player=$(realpath "$1/Ondalo")
    work=$(mktemp -d)
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    trap 'pkill -9 -f "$work/Ondalo" 2>/dev/null || true; rm -rf "$work" "$runtime"' EXIT
    # A stress run that something else ends says so, instead of failing
    # later on a folder that its own clean-up removed.
    local signal
    for signal in HUP INT TERM PIPE; do
        trap "echo \"stopped by SIG$signal from outside at \$(date +%T)\" >&2; exit 1" "$signal"
    done
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$work/config
    cp "$player" "$work/Ondalo"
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
