# The painter-overlay and images examples without a console: the overlay on
# the screen during the animation, the images' output, and status 0 at the end.
source "$(dirname "$0")/common.sh"
examples="$BUILD_DIR/examples"
start_display

cd "$examples"
NOCONSOLE=1 ./example-painter-overlay >"$WORK_DIR/overlay.out" 2>&1 &
pid=$!
wait_for_window "Nuvik painter overlay" >/dev/null
wait_for_pixel 300 70 "#000000"   # the painter's counter box at (300, 10)
wait_for_pixel 200 290 "#BFBFBF"  # the frame's light gray
screenshot "$examples/e2e-painter-overlay.png"
wait_exit_into status "$pid" 30
[[ "$status" == 0 ]] || fail "painter-overlay: status $status"

NOCONSOLE=1 ./example-images >"$WORK_DIR/images.out" 2>"$WORK_DIR/images.err" ||
    fail "images: $(cat "$WORK_DIR/images.err")"
expected='image ids 0 and 1, 64 by 48 pixels
picture frame.png: 40 by 30
next image id 2'
[[ "$(cat "$WORK_DIR/images.out")" == "$expected" ]] ||
    fail "images printed: $(cat "$WORK_DIR/images.out")"
echo "graphics examples end to end: ok"
