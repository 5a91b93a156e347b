#!/usr/bin/env bash
# An interval timer drives a program under Xvfb: ten ticks draw ten squares,
# then a real click ends it.
source "$(dirname "$0")/common.sh"
start_display

app="$BUILD_DIR/examples/example-interval-timer"
[[ -x "$app" ]] || fail "missing $app"
out="$WORK_DIR/out.txt"
NOCONSOLE=1 "$app" >"$out" 2>"$WORK_DIR/err.txt" &
pid=$!
win=$(wait_for_window "Interval timer")

deadline=$((SECONDS + 20))
until grep -q "^Done" "$out"; do
    ((SECONDS < deadline)) || fail "timer did not finish; output:"$'\n'"$(cat "$out")"
    sleep 0.1
done
printf 'tick %d\n' $(seq 10) | diff - <(grep '^tick' "$out") >/dev/null ||
    fail "not exactly ten ticks:"$'\n'"$(cat "$out")"

# Ten red squares, 36 pixels apart, and nothing where an eleventh would be.
eval "$(xdotool getwindowgeometry --shell "$win")"
sleep 0.3  # the wait for the click shows the last square
screenshot "$WORK_DIR/screen.png"
cp "$WORK_DIR/screen.png" "${EVENTS_SCREENSHOT:-/dev/null}" 2>/dev/null || true
for i in $(seq 0 9); do
    colour=$(pixel_at $((X + 25 + 36 * i)) $((Y + 35)))
    [[ "$colour" == "#FF0000" ]] || fail "square $((i + 1)) is $colour, not red"
done
[[ "$(pixel_at $((X + 25 + 36 * 10)) $((Y + 35)))" == "#FFFFFF" ]] || fail "an eleventh square"

xdotool mousemove --window "$win" 200 60 click 1
wait_exit_into status "$pid" 10
[[ "$status" == 0 ]] || fail "exit status $status; stderr: $(cat "$WORK_DIR/err.txt")"
echo "ok"
