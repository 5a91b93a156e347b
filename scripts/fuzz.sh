#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs them.
#   fuzz.sh regress            replays every seed corpus, then fuzzes each target briefly
#   fuzz.sh run NAME SECONDS   fuzzes one target for SECONDS, growing a scratch corpus
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-fuzz
mode=${1:-regress}

CC=clang CXX=clang++ BUILD_TYPE=RelWithDebInfo bash "$root/scripts/build.sh" "$build" \
    -DNUVIK_BUILD_FUZZERS=ON -DNUVIK_BUILD_TESTS=OFF -DNUVIK_BUILD_BENCHMARKS=OFF -DNUVIK_BUILD_EXAMPLES=OFF

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen

targets() { find "$build/fuzz" -maxdepth 1 -type f -name 'fuzz-*' -perm -u+x | sort; }

case "$mode" in
regress)
    seconds=${NUVIK_FUZZ_SECONDS:-10}
    for bin in $(targets); do
        name=${bin##*/fuzz-}
        corpus=$root/fuzz/corpus/$name
        scratch=$(mktemp -d)
        echo "-- fuzz-$name: seeds, then ${seconds}s"
        "$bin" -runs=0 "$corpus" 2>&1 | tail -1
        "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 "$scratch" "$corpus" 2>&1 | tail -1
        rm -rf "$scratch"
    done
    ;;
run)
    name=${2:?target name}
    seconds=${3:-600}
    scratch=$root/build-fuzz/corpus-$name
    mkdir -p "$scratch"
    "$build/fuzz/fuzz-$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 "$scratch" "$root/fuzz/corpus/$name"
    ;;
*)
    echo "usage: fuzz.sh regress | run NAME SECONDS" >&2
    exit 2
    ;;
esac
