# shell-menus: the application menu under Xvfb: About opens the library
# information, Quit (Ctrl+Q) ends the process with status 0 while the program
# is blocked reading; and the no-console mode on the terminal's streams.
source "$(dirname "$0")/common.sh"
start_display

program="${BUILD_DIR}/examples/example-console-io"
"${program}" >"${WORK_DIR}/terminal.txt" 2>&1 &
pid=$!
window=$(wait_for_window "Console Window")
sleep 1  # the program is now blocked reading its first line

read -r x y < <(xdotool getwindowgeometry --shell "${window}" |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')
xdotool mousemove $((x + 40)) $((y + 9)) click 1  # the application menu's title
sleep 0.5
xdotool mousemove $((x + 80)) $((y + 30)) click 1  # its first item, About
about=$(wait_for_window "About Nuvik Project" 10)
screenshot "${WORK_DIR}/about.png"
cp "${WORK_DIR}/about.png" "${BUILD_DIR}/e2e-shell-menus.png" 2>/dev/null || true

xdotool key ctrl+q
# Not in $(...): only this shell, its parent, can collect the status.
wait_exit_into status "${pid}" 10
[[ "${status}" == 0 ]] || fail "Quit while reading: exit status ${status}"
[[ -n "${about}" ]] || fail "no About box"

# Without a console: the terminal's streams, status 0 after a normal end.
out=$(printf 'abc\n7\n' | NOCONSOLE= "${program}" 2>"${WORK_DIR}/err.txt") || fail "NOCONSOLE run failed"
[[ "${out}" == $'This program squares a whole number.\nEnter a number: Enter a number: 7 squared is 49.' ]] ||
    fail "NOCONSOLE output: $(printf '%q' "${out}")"
[[ "$(cat "${WORK_DIR}/err.txt")" == '"abc" is not a whole number; try again.' ]] ||
    fail "NOCONSOLE errors: $(cat "${WORK_DIR}/err.txt")"
echo "shell-menus: ok"
