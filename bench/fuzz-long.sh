#!/usr/bin/env bash
# The long fuzz run: builds every libFuzzer target (the clang build in
# build-fuzz, as ./build.sh test does for its short run) and runs each for a
# number of executions, then prints the executions done and the findings
# (crashes, leaks, time-outs, out-of-memory inputs) per target.
#
#   bench/fuzz-long.sh [runs] [target...]
#
# runs defaults to 10000000 per target; targets default to all of them.
# FUZZ_MAX_SECONDS=N stops each target after N seconds if the runs are not
# done by then (the figures say how far it got). FUZZ_TIMEOUT=N (default 5)
# is how long one input may take before it counts as a hang: raise it on a
# machine that is busy with other work, where a starved input looks hung. Not part of the tests: at a
# few thousand executions a second this takes hours.
set -uo pipefail

cd "$(dirname "$0")/.."
runs=${1:-10000000}
shift || true
max_seconds=${FUZZ_MAX_SECONDS:-0}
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
mkdir -p "$results"
total_findings=0
summary=()
for name in "${targets[@]}"; do
    corpus=build-fuzz/corpus/$name
    findings=$results/$name-findings
    log=$results/$name.log
    # Each run judges only what it found itself.
    rm -rf "$findings"
    mkdir -p "$corpus" "$findings"
    echo "Fuzzing $name for $runs executions"
    begin=$(date +%s)
    build-fuzz/fuzz/"$name" -runs="$runs" -max_total_time="$max_seconds" -timeout="$timeout" -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" fuzz/corpus/"$name" >"$log" 2>&1
    status=$?
    seconds=$(( $(date +%s) - begin ))
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    # A run stopped by a finding prints no final figures: the last status line has them.
    [ -n "$executions" ] || executions=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
    # A slow unit (over 10 s) is a note, not a fault: on a busy machine any
    # input can be; a hang beyond the time-out is written as timeout-*.
    found=$(find "$findings" -type f ! -name 'slow-unit-*' | wc -l)
    slow=$(find "$findings" -type f -name 'slow-unit-*' | wc -l)
    total_findings=$((total_findings + found))
    line="$name: ${executions:-0} executions in ${seconds}s, $found findings, $slow slow inputs, exit $status"
    echo "$line"
    [ "$found" -eq 0 ] || find "$findings" -type f ! -name 'slow-unit-*'
    summary+=("$line")
done

echo
printf '%s\n' "${summary[@]}"
echo "findings in all: $total_findings"
[ "$total_findings" -eq 0 ]
