#!/usr/bin/env bash
# The long fuzz run: builds every libFuzzer target (the clang build in
# build-fuzz, as ./build.sh test does for its short run) and runs each until
# it has done a number of executions in all, then prints per target the
# executions, the runs they took and the findings (crashes, leaks,
# time-outs, out-of-memory inputs).
#
#   bench/fuzz-long.sh [runs] [target...]
#
# runs defaults to 10000000 per target; targets default to all of them.
# Each target runs in pieces of FUZZ_PIECE_SECONDS (default 1200), each
# going on from the corpus the earlier ones grew, and each piece is added to
# build-fuzz/long-run/ledger.tsv as it ends; a later call goes on from the
# ledger. So a run that is stopped (a machine shut down) loses one piece at
# most: at a few thousand executions a second 10^7 takes hours per target.
# FUZZ_TIMEOUT=N (default 5) is how long one input may take before it counts
# as a hang: raise it on a machine that is busy with other work, where a
# starved input looks hung. Delete the ledger to start again (after a fix,
# say). Not part of the tests.
set -uo pipefail

cd "$(dirname "$0")/.."
runs=${1:-10000000}
shift || true
piece_seconds=${FUZZ_PIECE_SECONDS:-1200}
timeout=${FUZZ_TIMEOUT:-5}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DONDALO_FUZZ=ON >/dev/null || exit 1
cmake --build build-fuzz || exit 1

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for target in build-fuzz/fuzz/fuzz_*; do
        [ -x "$target" ] && targets+=("$(basename "$target")")
    done
fi

results=build-fuzz/long-run
ledger=$results/ledger.tsv
mkdir -p "$results"
[ -f "$ledger" ] || printf 'target\texecutions\tseconds\tfindings\tslow\tended\n' >"$ledger"

# ledger_sum TARGET COLUMN: the column's total over the target's pieces.
ledger_sum() {
    awk -F'\t' -v t="$1" -v c="$2" '$1 == t { s += $c } END { print s + 0 }' "$ledger"
}

total_findings=0
summary=()
for name in "${targets[@]}"; do
    corpus=build-fuzz/corpus/$name
    mkdir -p "$corpus"
    while [ "$(ledger_sum "$name" 2)" -lt "$runs" ]; do
        left=$((runs - $(ledger_sum "$name" 2)))
        begin=$(date +%s)
        # Each piece keeps what it found under its own name.
        findings=$results/$name-findings/$begin
        log=$results/$name-$begin.log
        mkdir -p "$findings"
        echo "Fuzzing $name: $left executions to go"
        build-fuzz/fuzz/"$name" -runs="$left" -max_total_time="$piece_seconds" -timeout="$timeout" -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" fuzz/corpus/"$name" >"$log" 2>&1
        status=$?
        seconds=$(( $(date +%s) - begin ))
        executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
        # A run stopped by a finding prints no final figures: the last status line has them.
        [ -n "$executions" ] || executions=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
        # A time-out on a busy machine may be a starved process, not a hang:
        # an input that runs within the time-out alone is kept as starved-*.
        for hang in "$findings"/timeout-*; do
            [ -e "$hang" ] || continue
            if timeout $((timeout * 2)) build-fuzz/fuzz/"$name" -timeout="$timeout" "$hang" >/dev/null 2>&1; then
                mv "$hang" "$findings/starved-${hang##*/timeout-}"
                echo "$name: a time-out ran within its limit alone: starved, not hung ($findings/starved-${hang##*/timeout-})"
            fi
        done
        # A slow unit (over 10 s) is a note, not a fault: on a busy machine any
        # input can be; a hang beyond the time-out stays as timeout-*.
        found=$(find "$findings" -type f ! -name 'slow-unit-*' ! -name 'starved-*' | wc -l)
        slow=$(find "$findings" -type f \( -name 'slow-unit-*' -o -name 'starved-*' \) | wc -l)
        printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "${executions:-0}" "$seconds" "$found" "$slow" "$(date -Is)" >>"$ledger"
        echo "$name: ${executions:-0} executions in ${seconds}s, $found findings, $slow slow inputs, exit $status"
        if [ "$found" -gt 0 ]; then
            find "$findings" -type f ! -name 'slow-unit-*' ! -name 'starved-*'
            break # a finding is for a person to look at, not to fuzz past
        fi
    done
    found=$(ledger_sum "$name" 4)
    total_findings=$((total_findings + found))
    pieces=$(awk -F'\t' -v t="$name" '$1 == t { n++ } END { print n + 0 }' "$ledger")
    summary+=("$name: $(ledger_sum "$name" 2) executions in $(ledger_sum "$name" 3)s over $pieces runs, $found findings, $(ledger_sum "$name" 5) slow inputs")
done

echo
printf '%s\n' "${summary[@]}"
echo "findings in all: $total_findings"
[ "$total_findings" -eq 0 ]
