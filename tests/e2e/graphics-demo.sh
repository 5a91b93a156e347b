# The graphics demo under Xvfb, with its console: shapes, text, the image at
# its size and scaled, and the painter's overlay on the real screen.
source "$(dirname "$0")/common.sh"
program="$BUILD_DIR/examples/example-graphics-demo"
[[ -x "$program" ]] || fail "missing $program"
start_display

"$program" >"$WORK_DIR/out" 2>"$WORK_DIR/err" &
pid=$!

wait_for_window "Nuvik graphics demo" >/dev/null
# Content coordinates (x, y) are at (x, y + 60) on the screen.
wait_for_pixel 145 105 "#2222AA"   # fillRect
wait_for_pixel 20 100 "#2222AA"    # drawRect's left edge
wait_for_pixel 325 105 "#FF0000"   # fillOval
wait_for_pixel 200 200 "#FF00FF"   # fillPolygon: the star's top arm
wait_for_pixel 412 329 "#FF0000"   # the badge's disc, at its size
wait_for_pixel 524 353 "#FF0000"   # and scaled into 128 by 96
wait_for_pixel 590 460 "#FFFF00"   # the painter's overlay
screenshot "$BUILD_DIR/examples/e2e-graphics-demo.png"
signal_pid TERM "$pid"
echo "graphics demo end to end: ok"
