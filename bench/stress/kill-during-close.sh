#!/usr/bin/env bash
# Kills the player at random moments of its closing sequence and checks that
# every data file it writes is whole: byte for byte the file before the close
# or the file a complete close writes, and that the next start leaves no
# temporary file behind.
#
#   bench/stress/kill-during-close.sh [build/app] [rounds] [nodes]
#
# Not part of the tests: it takes minutes. Needs the built player.
set -euo pipefail

app_build=${1:-build/app}
rounds=${2:-200}
nodes=${3:-100000}
source "$(dirname "$0")/../support/player-folder.sh"
prepare_player_folder "$app_build"

# A catalogue of the given size with LF line ends and a settings file that the
# close changes: the close writes CR LF and new keys, so old and new differ.
write_catalogue "$nodes" "\n" "$work/old-tree"
printf '[mainForm]\nLeft=7\nTop=9\n[lastopen]\n1=Station 5\n' > "$work/old-ini"

reset_files() {
    cp "$work/old-tree" "$work/dttree.dat"
    cp "$work/old-ini" "$work/Ondalo.ini"
}

# Starts the player and waits until its start-up is done.
start_player() {
    "$work/Ondalo" >/dev/null 2>&1 &
    pid=$!
    wait_until_listening "$pid"
}

same() { cmp -s "$1" "$2"; }

# The files a complete close writes.
reset_files
start_player
kill -TERM "$pid"
wait "$pid" || true
cp "$work/dttree.dat" "$work/new-tree"
cp "$work/Ondalo.ini" "$work/new-ini"
same "$work/new-tree" "$work/old-tree" && { echo "the close did not change the tree file" >&2; exit 1; }
same "$work/new-ini" "$work/old-ini" && { echo "the close did not change the settings file" >&2; exit 1; }

# How long a complete close takes, to spread the kills over it.
reset_files
start_player
begin=$(date +%s%N)
kill -TERM "$pid"
wait "$pid" || true
close_ms=$(( ($(date +%s%N) - begin) / 1000000 + 1 ))

old_tree=0 new_tree=0 old_ini=0 new_ini=0 broken=0 left_over=0 stale_seen=0
for round in $(seq "$rounds"); do
    reset_files
    start_player
    delay_ms=$(( RANDOM % (close_ms + 1) ))
    kill -TERM "$pid"
    sleep "$(printf '0.%03d' "$delay_ms")"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    if same "$work/dttree.dat" "$work/old-tree"; then old_tree=$((old_tree + 1))
    elif same "$work/dttree.dat" "$work/new-tree"; then new_tree=$((new_tree + 1))
    else broken=$((broken + 1)); echo "round $round: dttree.dat is neither old nor new" >&2; fi
    if same "$work/Ondalo.ini" "$work/old-ini"; then old_ini=$((old_ini + 1))
    elif same "$work/Ondalo.ini" "$work/new-ini"; then new_ini=$((new_ini + 1))
    else broken=$((broken + 1)); echo "round $round: Ondalo.ini is neither old nor new" >&2; fi

    # The next start clears what the kill left.
    compgen -G "$work/*.ondalo-save-*" >/dev/null && stale_seen=$((stale_seen + 1))
    reset_files
    start_player
    if compgen -G "$work/*.ondalo-save-*" >/dev/null; then
        left_over=$((left_over + 1))
        echo "round $round: temporary files left after the next start" >&2
    fi
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
done

echo "rounds: $rounds, nodes: $nodes, complete close: ${close_ms} ms"
echo "dttree.dat: old $old_tree, new $new_tree; Ondalo.ini: old $old_ini, new $new_ini"
echo "kills that left a temporary file: $stale_seen; left after the next start: $left_over"
echo "files neither old nor new: $broken"
[ "$broken" -eq 0 ] && [ "$left_over" -eq 0 ]
