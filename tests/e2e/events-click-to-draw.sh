#!/usr/bin/env bash
# Real mouse and key input under Xvfb: a press and release at one place gives
# pressed, released, clicked and a dot on the screen; a drag gives no click;
# typing q ends the program.
source "$(dirname "$0")/common.sh"
start_display

app="$BUILD_DIR/examples/example-click-to-draw"
[[ -x "$app" ]] || fail "missing $app"
out="$WORK_DIR/out.txt"
NOCONSOLE=1 "$app" >"$out" 2>"$WORK_DIR/err.txt" &
pid=$!
win=$(wait_for_window "Click to draw")
sleep 0.5  # let the first flush and the window mapping settle

# Waits until the program's output holds the line TEXT.
wait_for_line() {
    local deadline=$((SECONDS + 10))
    until grep -qxF "$1" "$out"; do
        ((SECONDS < deadline)) || fail "no line '$1' in output:"$'\n'"$(cat "$out")"
        sleep 0.05
    done
}

xdotool mousemove --window "$win" 100 80 click 1
wait_for_line "GMouseEvent:MOUSE_CLICKED(100, 80)"

drag_away_and_back "$win" 250 150 290 190
wait_for_line "GMouseEvent:MOUSE_RELEASED(250, 150)"

# The dot is on the screen where the click was, nothing where the drag was.
eval "$(xdotool getwindowgeometry --shell "$win")"
deadline=$((SECONDS + 5))
until [[ "$(pixel_at $((X + 100)) $((Y + 80)))" == "#0000FF" ]]; do
    ((SECONDS < deadline)) || break
    sleep 0.1
done
screenshot "$WORK_DIR/screen.png"
cp "$WORK_DIR/screen.png" "${EVENTS_SCREENSHOT:-/dev/null}" 2>/dev/null || true
[[ "$(pixel_at $((X + 100)) $((Y + 80)))" == "#0000FF" ]] || fail "no dot at the click"
[[ "$(pixel_at $((X + 250)) $((Y + 150)))" == "#FFFFFF" ]] || fail "a dot where the drag was"

xdotool windowfocus --sync "$win"
xdotool key q
wait_exit_into status "$pid" 10
[[ "$status" == 0 ]] || fail "exit status $status; stderr: $(cat "$WORK_DIR/err.txt")"

# The click's three events, in order and adjacent.
grep -A2 -xF "GMouseEvent:MOUSE_PRESSED(100, 80)" "$out" >"$WORK_DIR/click.txt"
printf '%s\n' "GMouseEvent:MOUSE_PRESSED(100, 80)" "GMouseEvent:MOUSE_RELEASED(100, 80)" \
    "GMouseEvent:MOUSE_CLICKED(100, 80)" | diff - "$WORK_DIR/click.txt" >/dev/null ||
    fail "click sequence wrong:"$'\n'"$(cat "$out")"
grep -qxF "GMouseEvent:MOUSE_DRAGGED(290, 190)" "$out" || fail "no drag recorded"
! grep -qxF "GMouseEvent:MOUSE_CLICKED(250, 150)" "$out" || fail "a drag gave a click"
grep -qxF "Bye." "$out" || fail "program did not end through the q key"
echo "ok"
