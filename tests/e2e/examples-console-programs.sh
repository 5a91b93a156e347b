# The examples that use the console alone, without a console window: their
# whole output for a known input, and status 0.
source "$(dirname "$0")/common.sh"
start_display
cd "$BUILD_DIR/examples"

NOCONSOLE=1 ./example-maze-search </dev/null >"$WORK_DIR/maze.out" 2>"$WORK_DIR/maze.err" ||
    fail "maze-search: status $?"
expected='###########
#S..#.....#
# #.#.###.#
# #...#  .#
# ##### #.#
#     # #E#
###########
The shortest way from S to E takes 16 steps.'
[[ "$(cat "$WORK_DIR/maze.out")" == "$expected" ]] || fail "maze-search printed: $(cat "$WORK_DIR/maze.out")"
echo "console examples end to end: ok"
