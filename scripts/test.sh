#!/usr/bin/env bash
# Sets up, builds and runs every check: formatting, the reference, the test
# suite, a Release build with the tests its optimiser concerns, the test suite
# under AddressSanitizer+UndefinedBehaviorSanitizer, the threaded tests under
# ThreadSanitizer, and the fuzz regressions. Fails when any check fails; every
# test gets one try.
#
# NUVIK_TEST_STAGES picks stages (default: "format docs tests release asan tsan fuzz web").
# NUVIK_TEST_TIME_FACTOR, the factor of every deadline in the tests, is chosen
# here from the machine's cores (2 or fewer: 3; 4 or fewer: 2; else 1) unless
# it is set, and multiplied for the sanitizer builds.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)
stages=${NUVIK_TEST_STAGES:-format docs tests release asan tsan fuzz web}
want() { [[ " $stages " == *" $1 "* ]]; }

if [[ -n "${NUVIK_TEST_TIME_FACTOR:-}" ]]; then
    time_factor=$NUVIK_TEST_TIME_FACTOR
elif ((jobs <= 2)); then
    time_factor=3
elif ((jobs <= 4)); then
    time_factor=2
else
    time_factor=1
fi
export NUVIK_TEST_TIME_FACTOR=$time_factor

# Runs a build's suite: the in-process tests first, then the end-to-end runs on
# their own, each test once.
run_suite() {
    local dir=$1
    shift
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" -LE e2e "$@"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" -L e2e "$@"
}

# Each stage's wall time and CPU time (of every process it waited for, from
# bash's `times`), printed at the end so that CI's budget can be watched: on
# a shared machine the CPU time is the steadier figure.
timings=()
stage_started=$SECONDS
stage_cpu_started=0
stage_name=
times_file=$(mktemp)
# Sets the variable NAME to the CPU seconds of this shell's waited-for
# children so far: the second line of `times`, run in this shell (in a
# $(...) it would count the subshell's children only).
cpu_seconds_into() {
    local -n seconds=$1
    times >"$times_file"
    seconds=$(tail -n 1 "$times_file" | awk '{
        total = 0
        for (i = 1; i <= 2; i++) { split($i, part, "m"); total += part[1] * 60 + part[2] }
        printf "%d", total }')
}
begin_stage() {
    end_stage
    stage_name=$1
    stage_started=$SECONDS
    cpu_seconds_into stage_cpu_started
}
end_stage() {
    local cpu_now
    cpu_seconds_into cpu_now
    [[ -n "$stage_name" ]] && timings+=("$(printf '%-8s %5d s wall %6d s CPU' "$stage_name" \
        $((SECONDS - stage_started)) $((cpu_now - stage_cpu_started)))")
    stage_name=
}
report_timings() {
    end_stage
    rm -f "$times_file"
    ((${#timings[@]})) && printf '== stage times\n' && printf '   %s\n' "${timings[@]}"
}
trap report_timings EXIT

bash "$root/scripts/setup.sh"

if want format; then
    begin_stage format
    echo "== formatting"
    bash "$root/scripts/format.sh" --check
fi

if want docs; then
    begin_stage docs
    echo "== reference, without warnings"
    mkdir -p "$root/build/docs-check"
    (cd "$root" && { cat docs/Doxyfile; printf '%s\n' "OUTPUT_DIRECTORY = $root/build/docs-check" \
        "WARN_AS_ERROR = FAIL_ON_WARNINGS"; } | doxygen -)
fi

if want tests; then
    begin_stage tests
    echo "== build"
    bash "$root/scripts/build.sh" "$root/build" -DNUVIK_WERROR=ON
    echo "== tests"
    run_suite "$root/build" --timeout $((300 * time_factor))
fi

# A packager's build: -O3 raises warnings that -O2 does not. Its tests are
# those whose outcome the optimiser can change: the in-process ones (the pixel
# rules' arithmetic among them), and the end-to-end runs labelled "optimised"
# (tests/CMakeLists.txt: error reports, which inlining reshapes, and the
# grader's headless pictures). The other end-to-end runs drive the same
# library through windows and would repeat the first stage.
if want release; then
    begin_stage release
    echo "== Release build"
    BUILD_TYPE=Release bash "$root/scripts/build.sh" "$root/build-release" -DNUVIK_WERROR=ON
    echo "== tests of the Release build"
    ctest --test-dir "$root/build-release" --output-on-failure -j "$jobs" -L '^(unit|gui|optimised)$' \
        --timeout $((300 * time_factor))
fi

# GLib and GStreamer are built without frame pointers: the slow unwinder follows their
# stacks, so the leak suppressions can name what allocated (it roughly doubles the time).
export ASAN_OPTIONS="abort_on_error=0:halt_on_error=1:detect_leaks=1:exitcode=99:fast_unwind_on_malloc=0"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Qt and GLib are not instrumented: ignore_noninstrumented_modules keeps ThreadSanitizer from
# judging their memory accesses through interceptors (memcpy, malloc), whose locks it cannot see.
export TSAN_OPTIONS="suppressions=$root/tests/sanitizers/tsan.supp:halt_on_error=1:exitcode=66:second_deadlock_stack=1:ignore_noninstrumented_modules=1"

if want asan; then
    begin_stage asan
    echo "== build with AddressSanitizer and UndefinedBehaviorSanitizer"
    BUILD_TYPE=Debug bash "$root/scripts/build.sh" "$root/build-asan" -DNUVIK_SANITIZE=address -DNUVIK_BUILD_BENCHMARKS=OFF -DNUVIK_WERROR=ON
    echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    # Every test: a memory error can lie on any path, the end-to-end runs' included.
    NUVIK_TEST_TIME_FACTOR=$((3 * time_factor)) run_suite "$root/build-asan" --timeout $((600 * time_factor))
fi

if want tsan; then
    begin_stage tsan
    echo "== build with ThreadSanitizer"
    # Only the tests labelled "threaded" look for races: the examples are left out of the build.
    BUILD_TYPE=Debug bash "$root/scripts/build.sh" "$root/build-tsan" -DNUVIK_SANITIZE=thread \
        -DNUVIK_BUILD_BENCHMARKS=OFF -DNUVIK_BUILD_EXAMPLES=OFF -DNUVIK_WERROR=ON
    echo "== threaded tests under ThreadSanitizer"
    NUVIK_TEST_TIME_FACTOR=$((4 * time_factor)) ctest --test-dir "$root/build-tsan" --output-on-failure \
        -j "$jobs" --timeout $((600 * time_factor)) -L threaded
fi

if want fuzz && [[ -f "$root/fuzz/CMakeLists.txt" ]]; then
    begin_stage fuzz
    echo "== fuzz regressions"
    bash "$root/scripts/fuzz.sh" regress
fi

# The web build's pages in headless Chromium, against the desktop build's
# pictures; where Emscripten or Chromium is missing, the stage says so and passes.
if want web; then
    begin_stage web
    if command -v emcmake >/dev/null && command -v chromium >/dev/null; then
        echo "== web build"
        [[ -x "$root/build/tests/web/web-drawing" ]] || bash "$root/scripts/build.sh" "$root/build" -DNUVIK_WERROR=ON
        cmake --build "$root/build" -j "$jobs" --target web-drawing web-board
        JOBS=$jobs bash "$root/scripts/build-web.sh" "$root/build-web" -DNUVIK_WERROR=ON
        echo "== a learner's program from the template, for the web"
        rm -rf "$root/build-web/template-source"
        cp -r "$root/examples/template" "$root/build-web/template-source"
        JOBS=$jobs bash "$root/scripts/build-web.sh" --program "$root/build-web/template-source" \
            "$root/build-web/template"
        echo "== pages in headless Chromium"
        python3 "$root/tests/web/web-test.py" "$root" "$root/build-web" "$root/build"
    else
        echo "== web stage skipped: emcmake (emscripten) or chromium is not installed"
    fi
fi
