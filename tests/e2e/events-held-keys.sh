#!/usr/bin/env bash
# Real key and mouse input under Xvfb: isKeyDown holds from a key's press to
# its release, through auto-repeat; a focus change to the console lets a held
# key go, and its release elsewhere leaves it up; Shift-click and Ctrl-click
# carry their modifier bits.
source "$(dirname "$0")/common.sh"
start_display

app="$BUILD_DIR/tests/events/input-e2e-program"
[[ -x "$app" ]] || fail "missing $app"
log="$WORK_DIR/input.txt"
: >"$log"
INPUT_LOG="$log" "$app" >"$WORK_DIR/terminal.txt" 2>&1 &
pid=$!
win=$(wait_for_window "Input log")
console=$(wait_for_window "Console Window")
wait_for_match "$log" '^ready$'
sleep 0.3

# Checks that the log's next lines, after those already checked, are LINES.
checked=1
expect_lines() {
    local want=$# deadline=$((SECONDS + 10))
    until (($(wc -l <"$log") >= checked + want)); do
        ((SECONDS < deadline)) || fail "wanted: $*; log: $(tail -n +$((checked + 1)) "$log")"
        sleep 0.05
    done
    local got
    got=$(sed -n "$((checked + 1)),$((checked + want))p" "$log")
    [[ "$got" == "$(printf '%s\n' "$@" | head -c -1)" ]] ||
        fail "wanted: $*; got: $(printf '%q' "$got")"
    checked=$((checked + want))
}

xdotool windowfocus --sync "$win"
xdotool keydown Left
expect_lines "down LEFT"
sleep 0.8  # past the server's auto-repeat delay: the key stays down while it repeats
xdotool keyup Left
expect_lines "up LEFT"

# Held while the focus goes to the console, let go there: up, and up it stays.
xdotool keydown a
expect_lines "down a"
xdotool windowfocus --sync "$console"
expect_lines "up a"
xdotool keyup a
xdotool windowfocus --sync "$win"
sleep 0.3
expect_lines

xdotool mousemove --window "$win" 50 60
xdotool keydown shift click 1 keyup shift
expect_lines "GMouseEvent:MOUSE_PRESSED(50, 60) modifiers 1" \
    "GMouseEvent:MOUSE_RELEASED(50, 60) modifiers 1" "GMouseEvent:MOUSE_CLICKED(50, 60) modifiers 1"
xdotool mousemove --window "$win" 70 80
xdotool keydown ctrl click 1 keyup ctrl
expect_lines "GMouseEvent:MOUSE_PRESSED(70, 80) modifiers 2" \
    "GMouseEvent:MOUSE_RELEASED(70, 80) modifiers 2" "GMouseEvent:MOUSE_CLICKED(70, 80) modifiers 2"
xdotool mousemove --window "$win" 90 100 click 1
expect_lines "GMouseEvent:MOUSE_PRESSED(90, 100) modifiers 0" \
    "GMouseEvent:MOUSE_RELEASED(90, 100) modifiers 0" "GMouseEvent:MOUSE_CLICKED(90, 100) modifiers 0"

xdotool key q
expect_lines "Bye."
xdotool windowfocus --sync "$console"
xdotool key Return
wait_exit_into status "$pid" 10
[[ "$status" == 0 ]] || fail "exit status $status"
echo "events-held-keys: ok"
