# shell-start-failures: a display that cannot be opened and a platform plugin
# that is not installed end the program with one line and status 1, in the
# console and without it, instead of Qt's messages, an abort and its stack.
source "$(dirname "$0")/common.sh"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM NOCONSOLE NUVIK_HEADLESS XDG_RUNTIME_DIR

animation="$BUILD_DIR/examples/example-animation"
puzzle="$BUILD_DIR/zintu-puzzle/zintu-puzzle"
program="$BUILD_DIR/tests/graphics/headless-program"
[[ -x "$animation" && -x "$puzzle" && -x "$program" ]] || fail "missing programs"

# A display number no server answers on.
number=$((100 + RANDOM % 30000))
while [[ -e "/tmp/.X11-unix/X$number" || -e "/tmp/.X$number-lock" ]]; do number=$((number + 1)); done
nowhere=":$number"

# SETTING MODE PROGRAM OUTPUT LINE: the run prints OUTPUT, LINE alone on
# standard error, and ends with status 1 (MODE "noconsole" sets NOCONSOLE).
expect_one_line() {
    local setting=$1 mode=$2 run=$3 output=$4 line=$5
    local -a settings=("$setting")
    [[ "$mode" == noconsole ]] && settings+=(NOCONSOLE=1)
    local status=0
    (cd "$WORK_DIR" && timeout 30 env "${settings[@]}" "$run" "$SOURCE_DIR/zintu-puzzle/zintu-puzzle.txt" \
        >"$WORK_DIR/run.out" 2>"$WORK_DIR/run.err") || status=$?
    local what="$setting $mode ${run##*/}"
    [[ "$status" == 1 ]] || fail "$what: status $status"
    [[ "$(cat "$WORK_DIR/run.err")" == "$line" ]] ||
        fail "$what: errors $(printf '%q' "$(cat "$WORK_DIR/run.err")")"
    [[ "$(cat "$WORK_DIR/run.out")" == "$output" ]] ||
        fail "$what: output $(printf '%q' "$(cat "$WORK_DIR/run.out")")"
}

for mode in console noconsole; do
    expect_one_line "DISPLAY=$nowhere" "$mode" "$animation" "" "Error: Cannot open the display $nowhere"
    expect_one_line "DISPLAY=$nowhere" "$mode" "$puzzle" "" "Error: Cannot open the display $nowhere"
    expect_one_line QT_QPA_PLATFORM=xcb "$mode" "$animation" "" \
        "Error: Cannot open the display (DISPLAY is not set)"
    if [[ ! -e "$(find /usr/lib -path '*/qt6/plugins/platforms/libqwayland*' -print -quit)" ]]; then
        expect_one_line QT_QPA_PLATFORM=wayland "$mode" "$puzzle" "" \
            "Error: The Wayland platform plugin is not installed (package qt6-wayland)"
    else
        # No compositor on the socket named, and none without its folder.
        XDG_RUNTIME_DIR=$WORK_DIR WAYLAND_DISPLAY=nowhere-$number expect_one_line QT_QPA_PLATFORM=wayland \
            "$mode" "$puzzle" "" "Error: Cannot connect to the Wayland display nowhere-$number: no compositor \
answers there (run the program in a Wayland session, or set QT_QPA_PLATFORM=xcb for an X server)"
        WAYLAND_DISPLAY=nowhere-$number expect_one_line QT_QPA_PLATFORM=wayland "$mode" "$puzzle" "" \
            "Error: Cannot connect to the Wayland display nowhere-$number: XDG_RUNTIME_DIR, the folder of \
its socket, is not set (run the program in a Wayland session, or set QT_QPA_PLATFORM=xcb for an X server)"
    fi
done

# Asked for, a headless run takes the place of the display that cannot be opened.
mkdir "$WORK_DIR/images"
cp "$SOURCE_DIR/examples/assets/images/nuvik-badge.png" "$WORK_DIR/images/"
status=0
(cd "$WORK_DIR" && DISPLAY=$nowhere NUVIK_HEADLESS=1 NUVIK_TEST_MAIN=pixels timeout 30 "$program" \
    >"$WORK_DIR/run.out" 2>"$WORK_DIR/run.err") || status=$?
[[ "$status" == 0 && "$(head -n 1 "$WORK_DIR/run.out")" == "red #FF0000" && ! -s "$WORK_DIR/run.err" ]] ||
    fail "headless in place of $nowhere: status $status"
echo "shell-start-failures: ok"
