# puzzle-console: zintu-puzzle with its console under Xvfb: the puzzle named relative to
# the starting folder is found, a click starts the search, the board shows the trial
# colours mid-search, the console shows the program's lines and the closing line, and
# Return quits with status 0. A puzzle file that is missing ends with status 1.
source "$(dirname "$0")/common.sh"
start_display
mkdir -m 700 "$WORK_DIR/runtime"
export XDG_RUNTIME_DIR="$WORK_DIR/runtime"

app="$BUILD_DIR/zintu-puzzle/zintu-puzzle"
[[ -x "$app" ]] || fail "missing $app"
word=" I II III IV V VI VII VIII IX X XI XII XIII XIV XV XVI XVII XVIII XIX XX XXI XXII XXIII XXIV XXV XXVI XXVII XXVIII XXIX XXX XXXI XXXII XXXIII XXXIV XXXV XXXVI XXXVII XXXVIII XXXIX XL "

cp "$SOURCE_DIR/tests/puzzle/data/walk-10.txt" "$WORK_DIR/walk.txt"
cd "$WORK_DIR"
"$app" walk.txt >"$WORK_DIR/terminal.txt" 2>&1 &
pid=$!
board=$(wait_for_window '^ $')
console=$(wait_for_window "Console Window")

wait_for_console "$console" "Click the mouse anywhere to begin!" 20
xdotool mousemove --window "$board" 250 250 click 1

# Mid-search the board shows the newest trial cell dark and the older ones light. While
# a cell is given up no cell is the newest, so look at moments of the search until then.
eval "$(xdotool getwindowgeometry --shell "$board")"
seen=
dark=0 light=0
deadline=$((SECONDS + $(scaled 30)))
while ((SECONDS < deadline)); do
    screenshot "$WORK_DIR/search.png"
    convert "$WORK_DIR/search.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" txt:- >"$WORK_DIR/board.txt"
    dark=$(grep -ci '#2222AA' "$WORK_DIR/board.txt" || true)
    light=$(grep -ci '#CCCCFF' "$WORK_DIR/board.txt" || true)
    if ((dark >= 100 && light >= 1000)); then
        seen=yes
        break
    fi
done
cp "$WORK_DIR/search.png" "$BUILD_DIR/e2e-puzzle-search.png" 2>/dev/null || true
[[ -n "$seen" ]] || fail "no trial walk on the board (last look: $dark dark, $light light pixels)"

closing="[Program finished -- Hit RETURN to exit] "
wait_for_console "$console" "$closing" 90
text=$(console_text "$console")
expected="Welcome to the Zintu puzzle solver.
Click the mouse anywhere to begin!
A solution was found.  Watch!

${word}
"
[[ "$text" == "$expected"*"$closing" ]] || fail "console text $(printf '%q' "$text")"
[[ "${text#"$expected"}" =~ ^$'\n'*"$closing"$ ]] || fail "console text $(printf '%q' "$text")"

xdotool key Return
wait_exit_into status "$pid" 10
[[ "$status" == 0 ]] || fail "exit status $status"

"$app" missing.txt >"$WORK_DIR/terminal.txt" 2>&1 &
pid=$!
console=$(wait_for_window "Console Window")
wait_for_console "$console" "Error: readMaze: Cannot open puzzle file"
wait_for_console "$console" "$closing"
xdotool key Return
wait_exit_into status "$pid" 10
[[ "$status" == 1 ]] || fail "missing file: exit status $status"
echo "puzzle-console: ok"
