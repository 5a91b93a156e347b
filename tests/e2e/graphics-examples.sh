# The painter-overlay, images and image-filter examples without a console: the
# overlay on the screen during the animation, the images' output, the filtered
# picture saved, and status 0 at the end.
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
# The image filter: the badge gray and mirrored, saved as a PNG of its size
# whose top left pixel is the gray of the badge's top right one.
rm -f badge-filtered.png
NOCONSOLE=1 ./example-image-filter >"$WORK_DIR/filter.out" 2>"$WORK_DIR/filter.err" ||
    fail "image-filter: $(cat "$WORK_DIR/filter.err")"
expected='filtered 64 by 48 pixels into badge-filtered.png
its top left pixel is #313131, the gray of #2222AA'
[[ "$(cat "$WORK_DIR/filter.out")" == "$expected" ]] ||
    fail "image-filter printed: $(cat "$WORK_DIR/filter.out")"
[[ "$(identify -format '%m %w %h' badge-filtered.png)" == "PNG 64 48" ]] ||
    fail "badge-filtered.png: $(identify badge-filtered.png 2>&1)"
corner=$(convert badge-filtered.png -crop 1x1+0+0 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1)
[[ "$corner" == "#313131" ]] || fail "badge-filtered.png starts with $corner"
echo "graphics examples end to end: ok"
