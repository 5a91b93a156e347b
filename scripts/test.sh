#!/usr/bin/env bash
# Sets up, builds and runs every check: formatting, the test suite, a Release
# build with its unit tests, the test suite under
# AddressSanitizer+UndefinedBehaviorSanitizer, the threaded tests under
# ThreadSanitizer, and the fuzz regressions. Fails when any check fails.
#
# NUVIK_TEST_STAGES picks stages (default: "format docs tests release asan tsan fuzz web").
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)
stages=${NUVIK_TEST_STAGES:-format docs tests release asan tsan fuzz web}
want() { [[ " $stages " == *" $1 "* ]]; }

# Runs a build's suite: the in-process tests first, then the end-to-end runs on
# their own. An end-to-end test waits for windows with deadlines that a machine
# under heavy load (the sanitizer builds on a few cores) can overrun; one that
# fails is therefore run once more, and fails the stage only if it fails again.
run_suite() {
    local dir=$1
    shift
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" -LE e2e "$@"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" -L e2e --repeat until-pass:2 "$@"
}

# Each stage's time, printed at the end so that CI's budget can be watched.
timings=()
stage_started=$SECONDS
stage_name=
begin_stage() {
    end_stage
    stage_name=$1
    stage_started=$SECONDS
}
end_stage() {
    [[ -n "$stage_name" ]] && timings+=("$(printf '%-8s %4d s' "$stage_name" $((SECONDS - stage_started)))")
    stage_name=
}
report_timings() {
    end_stage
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
    run_suite "$root/build" --timeout 300
fi

# A packager's build: -O3 raises warnings that -O2 does not.
if want release; then
    begin_stage release
    echo "== Release build"
    BUILD_TYPE=Release bash "$root/scripts/build.sh" "$root/build-release" -DNUVIK_WERROR=ON
    echo "== unit tests of the Release build"
    ctest --test-dir "$root/build-release" --output-on-failure -j "$jobs" -L unit --timeout 300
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
    run_suite "$root/build-asan" --timeout 600
fi

if want tsan; then
    begin_stage tsan
    echo "== build with ThreadSanitizer"
    BUILD_TYPE=Debug bash "$root/scripts/build.sh" "$root/build-tsan" -DNUVIK_SANITIZE=thread -DNUVIK_BUILD_BENCHMARKS=OFF -DNUVIK_WERROR=ON
    echo "== threaded tests under ThreadSanitizer"
    ctest --test-dir "$root/build-tsan" --output-on-failure -j "$jobs" --timeout 600 -L threaded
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
