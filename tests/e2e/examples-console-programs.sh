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
# The words in byte order, a UTF-8 word whole, "don't" one word; the lines
# after the empty one are not read.
printf "The cat and the hat.\nA cat? THE CAT!\nDon't stop, caf\xc3\xa9.\n\nnot counted\n" |
    NOCONSOLE=1 ./example-word-frequency >"$WORK_DIR/words.out" 2>"$WORK_DIR/words.err" ||
    fail "word-frequency: status $?"
expected=$'Type some lines of text; an empty line ends them.
8 different words:
  a: 1
  and: 1
  caf\xc3\xa9: 1
  cat: 3
  don\'t: 1
  hat: 1
  stop: 1
  the: 3
{"a":1, "and":1, "caf\xc3\xa9":1, "cat":3, "don\'t":1, "hat":1, "stop":1, "the":3}'
[[ "$(cat "$WORK_DIR/words.out")" == "$expected" ]] ||
    fail "word-frequency printed: $(cat "$WORK_DIR/words.out")"

# The end of the input ends the lines too, the last without its line end.
printf 'to be or not to be' | NOCONSOLE=1 ./example-word-frequency >"$WORK_DIR/eof.out" 2>&1 ||
    fail "word-frequency at the end of input: status $?"
[[ "$(tail -n 1 "$WORK_DIR/eof.out")" == '{"be":2, "not":1, "or":1, "to":2}' ]] ||
    fail "word-frequency at the end of input printed: $(cat "$WORK_DIR/eof.out")"
echo "console examples end to end: ok"
