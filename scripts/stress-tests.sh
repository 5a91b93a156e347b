#!/usr/bin/env bash
# Runs the end-to-end suite ROUNDS times with every core kept busy (one busy
# loop per core, of its own, beside the suite) and lists each test that failed
# at least once; exits 0 when none did. A test that fails only under load is
# racing its program or finds a race in the library.
#
# stress-tests.sh ROUNDS [BUILD_DIR]: BUILD_DIR (default build/) is a built
# tree, best a Release or RelWithDebInfo one. Each failed round's output is
# kept in BUILD_DIR/stress-logs/. NUVIK_STRESS_JOBS (default 4) tests run at once.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${1:-}
build=$(cd "${2:-$root/build}" 2>/dev/null && pwd) || build=${2:-$root/build}
jobs=${NUVIK_STRESS_JOBS:-4}
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: stress-tests.sh ROUNDS [BUILD_DIR] (ROUNDS a whole number of 1 or more)" >&2
    exit 2
fi
if [[ ! -f "$build/CTestTestfile.cmake" ]]; then
    echo "stress-tests.sh: $build is not a build tree: build one first (bash scripts/build.sh)" >&2
    exit 2
fi

# The tests' helpers: signal_pid and wait_pid, which refuse any pid below 1,
# and a clean-up on exit that stops every job of this shell, the load included.
source "$root/tests/e2e/common.sh" "$build" "$root"
trap 'exit 130' INT TERM HUP  # the exit runs the clean-up

load=()
start_load() {
    local core
    for core in $(seq "$(nproc)"); do
        (while :; do :; done) &
        load+=("$!")
    done
}
stop_load() {
    local pid
    for pid in "${load[@]}"; do
        signal_pid TERM "$pid" || true
        wait_pid "$pid" 2>/dev/null || true
    done
    load=()
}

logs="$build/stress-logs"
rm -rf "$logs"
mkdir -p "$logs"
declare -A failures=()
start_load
for round in $(seq "$rounds"); do
    echo "== round $round of $rounds, $(nproc) busy loops beside the suite"
    log="$logs/round-$round.txt"
    if ctest --test-dir "$build" -L e2e -j "$jobs" --output-on-failure >"$log" 2>&1; then
        rm -f "$log"
        continue
    fi
    failed=$(sed -n 's/^[0-9]*://p' "$build/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || true)
    [[ -n "$failed" ]] || failed="(ctest itself; see ${log})"
    while IFS= read -r name; do
        failures[$name]=$((${failures[$name]:-0} + 1))
        echo "   failed: $name"
    done <<<"$failed"
done
stop_load

if ((${#failures[@]} == 0)); then
    echo "stress-tests: no test failed in $rounds rounds"
    rmdir "$logs" 2>/dev/null || true
    exit 0
fi
echo "stress-tests: tests that failed at least once (their output is in $logs):"
for name in "${!failures[@]}"; do
    printf '   %s: %d of %d rounds\n' "$name" "${failures[$name]}" "$rounds"
done | sort
exit 1
