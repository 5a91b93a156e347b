#!/usr/bin/env bash
# exit-race: programs that end with hand-offs to the GUI thread still pending
# (timers started and replaced in bursts, sounds starting, flushes in flight,
# images loading) end with status 0, run after run, without a console and
# headless, also when Main ends them through exit(0).
# Usage: exit-race.sh PROGRAM SOURCE_DIR
set -euo pipefail
program=$1
assets=$2/examples/assets
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$assets/Sounds" "$assets/images" "$work/"
cd "$work"
export NUVIK_AUDIO_SINK="fakesink sync=true"  # no sound device needed
export QT_QPA_PLATFORM=offscreen

# One run of CASE in MODE; prints a line for a run that did not end with status 0.
run_once() {
    local mode=$1 case=$2 run=$3 status=0 err="$work/$mode-$case-$run.err"
    case "$mode" in
        noconsole) NOCONSOLE=1 timeout "$limit" "$program" "$case" >/dev/null 2>"$err" || status=$? ;;
        headless) env -u DISPLAY -u QT_QPA_PLATFORM NUVIK_HEADLESS=1 timeout "$limit" "$program" "$case" \
            >/dev/null 2>"$err" || status=$? ;;
    esac
    if ((status != 0)); then
        echo "$case ($mode), run $run: status $status: $(tail -n 5 "$err" | tr '\n' ' ')"
    fi
    rm -f "$err"
}
export -f run_once
# A run that does not end is a failure too (timeout's status 124).
limit=$((60 * ${NUVIK_TEST_TIME_FACTOR:-1}))
export program work limit

runs() {  # MODE CASE COUNT: the lines of COUNT runs, four at a time
    seq "$3" | xargs -P 4 -I{} bash -c 'run_once "$@"' _ "$1" "$2" {}
}

failures=$(
    for mode in noconsole headless; do
        runs "$mode" timers 50
        for case in timer-running sounds flushes images exit; do
            runs "$mode" "$case" 10
        done
    done
)
if [[ -n "$failures" ]]; then
    echo "Runs that did not end with status 0:"
    echo "$failures"
    exit 1
fi
echo "exit-race: ok"
