# console-io: example-console-io in its console under Xvfb: a prompt, a bad
# line answered in red, a number typed with xdotool, the result, the closing
# line read back through the clipboard, and Return ending it with status 0.
source "$(dirname "$0")/common.sh"
start_display

program="${BUILD_DIR}/examples/example-console-io"
cd "${WORK_DIR}"  # the shell must find its own folder, wherever it is started
"${program}" >"${WORK_DIR}/terminal.txt" 2>&1 &
pid=$!
window=$(wait_for_window "Console Window")

# Typing starts once the program asks: input sent earlier is dropped.
first=$'This program squares a whole number.\nEnter a number: '
wait_for_console_text "${window}" "${first}"
xdotool type --delay 30 "abc"
xdotool key Return
second="${first}"$'abc\n"abc" is not a whole number; try again.\nEnter a number: '
wait_for_console_text "${window}" "${second}"
xdotool type --delay 30 "42"
xdotool key Return
wait_for_console_text "${window}" "${second}"$'42\n42 squared is 1764.\n\n\n[Program finished -- Hit RETURN to exit] '

# Colours on the screen: output black, error red, typed input blue.
xdotool key ctrl+End  # drops the selection made for copying
sleep 0.3
screenshot "${WORK_DIR}/console.png"
cp "${WORK_DIR}/console.png" "${BUILD_DIR}/e2e-console-io.png" 2>/dev/null || true
read -r x y w h < <(xdotool getwindowgeometry --shell "${window}" |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}')
count_colour() {
    convert "${WORK_DIR}/console.png" -crop "${w}x${h}+${x}+${y}" +repage txt:- | grep -ci "$1" || true
}
(( $(count_colour '#FF0000') > 20 )) || fail "no red error text on the screen"
(( $(count_colour '#0000FF') > 10 )) || fail "no blue typed text on the screen"
(( $(count_colour '#000000') > 50 )) || fail "no black output text on the screen"

# After the closing line, Return quits with status 0.
xdotool key Return
# Not in $(...): only this shell, its parent, can collect the status.
wait_exit_into status "${pid}" 10
[[ "${status}" == 0 ]] || fail "exit status ${status}"
echo "console-io: ok"
