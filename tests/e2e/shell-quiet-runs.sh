# shell-quiet-runs: where the session names no runtime folder (XDG_RUNTIME_DIR
# unset, as on servers and in containers), headless and NOCONSOLE runs print
# nothing of Qt's on standard error, and the folder of their own that they
# use is gone once they end, however they end.
source "$(dirname "$0")/common.sh"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM NOCONSOLE NUVIK_HEADLESS XDG_RUNTIME_DIR
program="$BUILD_DIR/tests/events/scripted-program"
[[ -x "$program" ]] || fail "missing $program"
export TMPDIR="$WORK_DIR/tmp"
mkdir "$TMPDIR"

# quiet NAME STATUS SETTINGS...: the run ends with STATUS, prints only its
# own line, and leaves nothing in TMPDIR.
quiet() {
    local name=$1 expected_status=$2 status=0
    shift 2
    (cd "$WORK_DIR" && env "$@" "$program" >"$name.out" 2>"$name.err") || status=$?
    [[ "$status" == "$expected_status" ]] || fail "$name: status $status"
    [[ "$(head -n 1 "$WORK_DIR/$name.out")" == "Drew the flag." ]] || fail "$name: $(cat "$WORK_DIR/$name.out")"
    [[ ! -s "$WORK_DIR/$name.err" ]] || fail "$name: errors $(cat "$WORK_DIR/$name.err")"
    [[ -z "$(ls -A "$TMPDIR")" ]] || fail "$name: left $(find "$TMPDIR")"
}

quiet headless 0 -u DISPLAY NUVIK_HEADLESS=1 NUVIK_TEST_MAIN=flag-return
quiet headless-exit 3 -u DISPLAY NUVIK_HEADLESS=1 NUVIK_TEST_MAIN=flag-exit
quiet headless-timeout 124 -u DISPLAY NUVIK_HEADLESS=1 timeout 1 env NUVIK_TEST_MAIN=flag-hang
start_display
quiet noconsole 0 NOCONSOLE=1 NUVIK_TEST_MAIN=flag-return
echo "shell-quiet-runs: ok"
