# The graphics window on a real X screen: its place and title, the buffer shown
# only on repaint, the painter's overlay over it, text without blending, a
# wedge and a polygon reaching far out, and exitGraphics ending the process
# with status 0. Screenshots stay in the build tree for inspection.
source "$(dirname "$0")/common.sh"
program="$BUILD_DIR/tests/graphics/graphics-e2e-program"
shots="$BUILD_DIR/tests/graphics"
[[ -x "$program" ]] || fail "missing $program"
start_display

mkfifo "$WORK_DIR/commands"
"$program" <"$WORK_DIR/commands" >"$WORK_DIR/out" 2>"$WORK_DIR/err" &
pid=$!
exec 3>"$WORK_DIR/commands"

wait_for_line() {
    local deadline=$((SECONDS + $(scaled 10)))
    while ((SECONDS < deadline)); do
        grep -qx "$1" "$WORK_DIR/out" && return 0
        sleep 0.05
    done
    fail "program did not answer '$1'; stderr: $(cat "$WORK_DIR/err")"
}

wait_for_window "Nuvik Graphics E2E" >/dev/null
wait_for_line shown
# The content's top left corner is at (0, 60) on the screen.
wait_for_pixel 21 81 "#0000FF"       # blue rectangle at (20, 20)
wait_for_pixel 119 139 "#0000FF"     # its far corner (119, 79), the pixel-box rule
wait_for_pixel 120 140 "#FFFFFF"
wait_for_pixel 190 110 "#FF0000"     # red oval
wait_for_pixel 10 160 "#000000"      # frame at (10, 100)
wait_for_pixel 200 270 "#FF00FF"     # magenta triangle
wait_for_pixel 290 270 "#00FF00"     # the painter's overlay
wait_for_pixel 90 230 "#00FFFF"      # the wedge's upper right quarter at (90, 170)
wait_for_pixel 50 230 "#FFFFFF"      # and nothing of its upper left one
wait_for_pixel 310 250 "#FFC800"     # the tip of a triangle reaching far out, at (310, 190)
wait_for_pixel 315 225 "#FFFFFF"
wait_for_pixel 0 59 "#000000"        # above the window: the bare root window
screenshot "$shots/e2e-shown.png"
# The text inside the frame holds the pen colour and the background, nothing blended.
text_colours=$(import -window root -crop 280x34+15+163 png:- | convert png:- -depth 8 -unique-colors txt:- |
    grep -o '#[0-9A-Fa-f]\{6\}' | sort -u | tr '\n' ' ')
[[ "$text_colours" == "#000000 #FFFFFF " ]] || fail "text in the colours $text_colours"

echo hidden >&3
wait_for_line drawn
sleep 0.5
[[ "$(pixel_at 21 81)" == "#0000FF" ]] || fail "drawing reached the screen without a repaint"

echo repaint >&3
wait_for_line repainted
wait_for_pixel 21 81 "#FFFF00"
wait_for_pixel 290 270 "#00FF00"     # the overlay is drawn again over the new copy
screenshot "$shots/e2e-repainted.png"

echo exit >&3
wait_exit_into status "$pid" 10
[[ "$status" == 0 ]] || fail "exitGraphics ended with status $status"
# At device pixel ratio 2 every window pixel is a 2 by 2 block of screen pixels.
rm -f "$WORK_DIR/out"
QT_SCALE_FACTOR=2 "$program" <"$WORK_DIR/commands" >"$WORK_DIR/out" 2>"$WORK_DIR/err" &
pid=$!
wait_for_line shown
wait_for_pixel 40 160 "#0000FF"      # window pixel (20, 20), content at (0, 120) on the screen
wait_for_pixel 239 279 "#0000FF"     # the far corner (119, 79), both device pixels of it
wait_for_pixel 240 280 "#FFFFFF"
wait_for_pixel 580 540 "#00FF00"     # the overlay at (290, 210)
screenshot "$shots/e2e-hidpi.png"
echo exit >&3
wait_exit_into status "$pid" 10
[[ "$status" == 0 ]] || fail "exitGraphics at ratio 2 ended with status $status"
echo "graphics window end to end: ok"
