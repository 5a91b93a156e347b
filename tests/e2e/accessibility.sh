# accessibility: what a screen reader sees through AT-SPI: the graphics window
# named for its program, with the strings drawn on it that are still visible as
# its text (the puzzle's cells, row by row), the console named, and menu items
# named without trailing blanks.
# The accessibility bus needs a session bus of the test's own.
if [[ -z "${NUVIK_TEST_SESSION_BUS:-}" ]]; then
    exec dbus-run-session -- env NUVIK_TEST_SESSION_BUS=1 bash "$0" "$@"
fi
source "$(dirname "$0")/common.sh"
start_display
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset NOCONSOLE NUVIK_HEADLESS

reader="$SOURCE_DIR/tests/e2e/atspi-tree.py"
cp "$BUILD_DIR/zintu-puzzle/zintu-puzzle" "$SOURCE_DIR/zintu-puzzle/zintu-puzzle.txt" "$WORK_DIR/"
"$WORK_DIR/zintu-puzzle" >"$WORK_DIR/puzzle.out" 2>&1 &
pid=$!
wait_for_window "Console Window" >/dev/null

# The first row of the board, one cell a string, as the board draws them.
first_row=$(sed -n 3p "$WORK_DIR/zintu-puzzle.txt" | sed 's/./&\\n/g')
first_row=${first_row%\\n}
deadline=$((SECONDS + 20 * ${NUVIK_TEST_TIME_FACTOR:-1}))
tree=
while ((SECONDS < deadline)); do
    tree=$(timeout $((10 * ${NUVIK_TEST_TIME_FACTOR:-1})) /usr/bin/python3 "$reader" "$pid" 2>/dev/null || true)
    if grep -qF "|zintu-puzzle|$first_row" <<<"$tree" &&
        grep -qx 'text|Console|Welcome to the Zintu puzzle solver.\\nClick the mouse anywhere to begin!' <<<"$tree"; then
        break
    fi
    sleep 0.3
done
grep -qF "|zintu-puzzle|$first_row" <<<"$tree" ||
    fail "the graphics window's text is not the board's: $(grep zintu-puzzle <<<"$tree" | cut -c1-200)"
grep -q '^text|Console|Welcome' <<<"$tree" || fail "the console has no name: $(grep '^text' <<<"$tree")"
for item in Hide Quit Cut Copy; do
    grep -qx "menu item|$item|" <<<"$tree" || fail "no menu item named '$item': $(grep 'menu item' <<<"$tree")"
done
grep -q '^menu item|[^|]* |' <<<"$tree" && fail "a menu item's name ends in a blank: $(grep 'menu item' <<<"$tree")"
echo "accessibility: ok"
