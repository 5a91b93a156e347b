#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs them.
#   fuzz.sh regress            replays every seed corpus, then fuzzes each target briefly
#   fuzz.sh run NAME SECONDS   fuzzes one target for SECONDS, growing a scratch corpus
#   fuzz.sh list               names the targets
# NUVIK_FUZZ_SECONDS sets the length of each brief run of regress (default 10).
# A crashing input is kept in build-fuzz/artifacts/; replay it with build-fuzz/fuzz/fuzz-NAME FILE.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-fuzz
artifacts=$build/artifacts
mode=${1:-regress}

CC=clang CXX=clang++ BUILD_TYPE=RelWithDebInfo bash "$root/scripts/build.sh" "$build" \
    -DNUVIK_BUILD_FUZZERS=ON -DNUVIK_BUILD_TESTS=OFF -DNUVIK_BUILD_BENCHMARKS=OFF -DNUVIK_BUILD_EXAMPLES=OFF \
    -DNUVIK_WERROR=ON
mkdir -p "$artifacts"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen
# Text is measured with the project's fonts, as in the tests, whatever else the machine has.
export FONTCONFIG_FILE="$build/share/nuvik/fonts.conf"

targets() { find "$build/fuzz" -maxdepth 1 -type f -name 'fuzz-*' -perm -u+x | sort; }

# Runs one fuzzer with its log in a file; shows the summary, or the whole log on failure.
fuzz_once() {
    local log=$1
    shift
    if "$@" -artifact_prefix="$artifacts/" >"$log" 2>&1; then
        grep -E '^(Done|#[0-9]+[[:space:]]+DONE)|^stat::number_of_executed_units' "$log" | tail -2
    else
        cat "$log"
        echo "fuzz: $* failed; the input is in $artifacts/" >&2
        return 1
    fi
}

case "$mode" in
regress)
    seconds=${NUVIK_FUZZ_SECONDS:-10}
    status=0
    for bin in $(targets); do
        name=${bin##*/fuzz-}
        corpus=$root/fuzz/corpus/$name
        mkdir -p "$corpus"
        scratch=$(mktemp -d)
        echo "-- fuzz-$name: seeds, then ${seconds}s"
        fuzz_once "$scratch.log" "$bin" -runs=0 "$corpus" || status=1
        fuzz_once "$scratch.log" "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
            -print_final_stats=1 "$scratch" "$corpus" || status=1
        rm -rf "$scratch" "$scratch.log"
    done
    exit $status
    ;;
run)
    name=${2:?target name}
    seconds=${3:-600}
    scratch=$build/corpus-$name
    mkdir -p "$scratch"
    "$build/fuzz/fuzz-$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$scratch" "$root/fuzz/corpus/$name"
    ;;
list)
    for bin in $(targets); do echo "${bin##*/fuzz-}"; done
    ;;
*)
    echo "usage: fuzz.sh regress | run NAME SECONDS | list" >&2
    exit 2
    ;;
esac
