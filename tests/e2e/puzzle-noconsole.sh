# puzzle-noconsole: zintu-puzzle without the console under Xvfb: a click starts the
# search, and standard output holds exactly the program's lines, for a puzzle with a
# walk, for one without, for boards far larger than the window, and for a file it
# cannot open.
source "$(dirname "$0")/common.sh"
start_display
# A runtime folder of its own, so that Qt has nothing to say on standard error.
mkdir -m 700 "$WORK_DIR/runtime"
export XDG_RUNTIME_DIR="$WORK_DIR/runtime"

app="$BUILD_DIR/zintu-puzzle/zintu-puzzle"
data="$SOURCE_DIR/tests/puzzle/data"
[[ -x "$app" ]] || fail "missing $app"
word=" I II III IV V VI VII VIII IX X XI XII XIII XIV XV XVI XVII XVIII XIX XX XXI XXII XXIII XXIV XXV XXVI XXVII XXVIII XXIX XXX XXXI XXXII XXXIII XXXIV XXXV XXXVI XXXVII XXXVIII XXXIX XL "
opening=$'Welcome to the Zintu puzzle solver.\nClick the mouse anywhere to begin!'

# Runs the program in the current folder with ARGS, clicks the board once it asks for
# it, and leaves its output in out.txt and err.txt and its exit status in $status.
run_with_click() {
    NOCONSOLE=1 "$app" "$@" >"$WORK_DIR/out.txt" 2>"$WORK_DIR/err.txt" &
    local pid=$!
    local board
    board=$(wait_for_window "^ $")
    wait_for_match "$WORK_DIR/out.txt" "Click the mouse" 10
    xdotool mousemove --window "$board" 250 250 click 1
    wait_exit_into status "$pid" 120
}

# A walk exists: the replay prints the target text as the last line.
cd "$WORK_DIR"
run_with_click "$data/walk-10.txt"
[[ "$status" == 0 ]] || fail "walk: exit status $status"
expected="${opening}"$'\nA solution was found.  Watch!\n\n'"${word}"$'\n'
[[ "$(cat "$WORK_DIR/out.txt"; printf x)" == "${expected}x" ]] ||
    fail "walk: output $(printf '%q' "$(cat "$WORK_DIR/out.txt")")"

# No walk, and no argument: the program reads zintu-puzzle.txt from the working folder.
cp "$data/row-cut-40.txt" "$WORK_DIR/zintu-puzzle.txt"
run_with_click
[[ "$status" == 0 ]] || fail "no walk: exit status $status"
expected="${opening}"$'\nNo solution could be found.\n'
[[ "$(cat "$WORK_DIR/out.txt"; printf x)" == "${expected}x" ]] ||
    fail "no walk: output $(printf '%q' "$(cat "$WORK_DIR/out.txt")")"

# Boards past any side the window could give a cell a pixel to: one column of 1000
# rows (most of them beyond the window's edges) and 1000 columns of 2 rows, each
# holding the text's first 40 characters from the start, so the search tries them all
# and gives up.
cut=${word:0:40}
{
    printf '1 1000\n0 0\n'
    for ((i = 0; i < 1000; i++)); do
        if ((i < 40)); then printf '%s\n' "${cut:i:1}"; else printf '.\n'; fi
    done
} >"$WORK_DIR/tall.txt"
dots=$(printf '%*s' 960 '' | tr ' ' .)
printf '1000 2\n0 0\n%s%s\n%s%s\n' "$cut" "$dots" "$dots" "${dots:0:40}" >"$WORK_DIR/wide.txt"
for board in tall wide; do
    run_with_click "$WORK_DIR/$board.txt"
    [[ "$status" == 0 ]] || fail "$board board: exit status $status"
    expected="${opening}"$'\nNo solution could be found.\n'
    [[ "$(cat "$WORK_DIR/out.txt"; printf x)" == "${expected}x" ]] ||
        fail "$board board: output $(printf '%q' "$(cat "$WORK_DIR/out.txt")")"
done

# A file that is not there ends the program before the board is drawn.
NOCONSOLE=1 "$app" missing.txt >"$WORK_DIR/out.txt" 2>"$WORK_DIR/err.txt" &
wait_exit_into status $! 20
[[ "$status" == 1 ]] || fail "missing file: exit status $status"
[[ "$(cat "$WORK_DIR/out.txt")" == "Welcome to the Zintu puzzle solver." ]] ||
    fail "missing file: output $(cat "$WORK_DIR/out.txt")"
# The error's line, then where it was raised, down to Main.
err=$(cat "$WORK_DIR/err.txt")
where=(') at '*'/zintu-file-read.cpp:' '() at ')
programs_have_lines || where=(') in zintu-puzzle' '() in zintu-puzzle')
[[ "$err" == "Error: readMaze: Cannot open puzzle file ($WORK_DIR/missing.txt)"$'\n'* &&
    "$err" == *$'\n  readMaze('*${where[0]}* && "$err" == *$'\n  Main'${where[1]}* ]] ||
    fail "missing file: error $err"
echo "puzzle-noconsole: ok"
