# events-console-mode: click-to-draw with the console, so the program waits on
# its own thread: real clicks and a drag reach it in order, the q key ends it,
# and its log in the console window shows each event once.
source "$(dirname "$0")/common.sh"
start_display

app="$BUILD_DIR/examples/example-click-to-draw"
[[ -x "$app" ]] || fail "missing $app"
"$app" >"$WORK_DIR/terminal.txt" 2>&1 &
pid=$!
win=$(wait_for_window "Click to draw")
console=$(wait_for_window "Console Window")
sleep 0.5

# Waits until the console's text ends with the line TEXT.
wait_for_console_line() {
    local text= deadline=$((SECONDS + $(scaled 20)))
    while ((SECONDS < deadline)); do
        text=$(console_text "$console")
        [[ "$text" == *"$1"$'\n'* || "$text" == *"$1" ]] && return 0
        sleep 0.2
    done
    fail "no line '$1' in the console: $(printf '%q' "$text")"
}

xdotool mousemove --window "$win" 100 80 click 1
wait_for_console_line "GMouseEvent:MOUSE_CLICKED(100, 80)"

drag_away_and_back "$win" 250 150 290 190
wait_for_console_line "GMouseEvent:MOUSE_RELEASED(250, 150)"

eval "$(xdotool getwindowgeometry --shell "$win")"
screenshot "$WORK_DIR/screen.png"
cp "$WORK_DIR/screen.png" "${EVENTS_SCREENSHOT:-/dev/null}" 2>/dev/null || true
[[ "$(pixel_at $((X + 100)) $((Y + 80)))" == "#0000FF" ]] || fail "no dot at the click"
[[ "$(pixel_at $((X + 250)) $((Y + 150)))" == "#FFFFFF" ]] || fail "a dot where the drag was"

xdotool windowfocus --sync "$win"
xdotool key q
wait_for_console_line "[Program finished -- Hit RETURN to exit] "

expected="Click in the window to draw a dot; type q or Escape to quit.
GMouseEvent:MOUSE_PRESSED(100, 80)
GMouseEvent:MOUSE_RELEASED(100, 80)
GMouseEvent:MOUSE_CLICKED(100, 80)
GMouseEvent:MOUSE_PRESSED(250, 150)
GMouseEvent:MOUSE_DRAGGED(290, 190)
GMouseEvent:MOUSE_DRAGGED(250, 150)
GMouseEvent:MOUSE_RELEASED(250, 150)
Bye.


[Program finished -- Hit RETURN to exit] "
text=$(console_text "$console")
[[ "$text" == "$expected" ]] || fail "console text: $(printf '%q' "$text")"

xdotool key Return
wait_exit_into status "$pid" 10
[[ "$status" == 0 ]] || fail "exit status $status"
echo "events-console-mode: ok"
