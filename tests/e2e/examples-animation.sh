# The animation example without a console: the ball shows on the screen while
# it moves, and the program ends with status 0 after its frames.
source "$(dirname "$0")/common.sh"
start_display
cd "$BUILD_DIR/examples"
NOCONSOLE=1 ./example-animation >"$WORK_DIR/out" 2>&1 &
pid=$!
wait_for_window "Animation" >/dev/null

# The ball is the only #2222AA on the screen.
wait_until_colour_moves '#2222AA' 400x300+0+60
screenshot "$BUILD_DIR/examples/e2e-animation.png"

wait_exit_into status "$pid" 30
[[ "$status" == 0 ]] || fail "status $status"
grep -q "The ball bounced for 150 frames." "$WORK_DIR/out" || fail "output: $(cat "$WORK_DIR/out")"
echo "animation example end to end: ok"
