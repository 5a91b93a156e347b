# The paddle game without a console: holding the right arrow key moves the
# paddle to the window's right edge and letting it go stops it there; the ball
# goes on moving through the bounce sounds; Escape ends the game with status 0.
source "$(dirname "$0")/common.sh"
start_display
cd "$BUILD_DIR/examples"
NOCONSOLE=1 ./example-paddle-game >"$WORK_DIR/out" 2>&1 &
pid=$!
win=$(wait_for_window "Paddle game")
xdotool windowfocus --sync "$win"

# The window's client area starts at (0, 60) on this display; the paddle's
# row is 270-280 in it.
paddle_row=$((60 + 275))
paddle="#595959"
wait_for_pixel 200 "$paddle_row" "$paddle"
xdotool keydown Right
wait_for_pixel 395 "$paddle_row" "$paddle"
xdotool keyup Right
sleep 0.3
wait_for_pixel 395 "$paddle_row" "$paddle"
[[ "$(pixel_at 200 "$paddle_row")" == "#FFFFFF" ]] || fail "the paddle is still in the middle"

# The ball is the only #2222AA on the screen.
wait_until_colour_moves '#2222AA' 400x300+0+60
screenshot "$BUILD_DIR/examples/e2e-paddle-game.png"

# Held as long as a person holds a key: the game looks once a frame.
xdotool keydown Escape
wait_exit_into status "$pid" 10
xdotool keyup Escape
[[ "$status" == 0 ]] || fail "status $status: $(cat "$WORK_DIR/out")"
grep -q "^Game over: the paddle hit the ball [0-9]* times.$" "$WORK_DIR/out" ||
    fail "output: $(cat "$WORK_DIR/out")"
echo "paddle game end to end: ok"
