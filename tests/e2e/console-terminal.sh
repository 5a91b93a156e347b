# console-terminal: a progress bar written with carriage returns under Xvfb
# leaves one line in the console, and its closing word, written in colour,
# shows in that colour without the escape sequence.
source "$(dirname "$0")/common.sh"
start_display

NUVIK_TEST_MAIN=progress "${BUILD_DIR}/tests/console/console-program" >"${WORK_DIR}/terminal.txt" 2>&1 &
pid=$!
window=$(wait_for_window "Console Window")
wait_for_console_text "${window}" $'Copying: 100%\ndone\n\n\n[Program finished -- Hit RETURN to exit] '

xdotool key ctrl+End  # drops the selection made for copying
sleep 0.3
screenshot "${WORK_DIR}/console.png"
cp "${WORK_DIR}/console.png" "${BUILD_DIR}/e2e-console-terminal.png" 2>/dev/null || true
# Green, whatever the font's smoothing: little red and blue, much green.
greens=$(convert "${WORK_DIR}/console.png" txt:- | grep -ciE '#[0-3].[89A-F].[0-3].' || true)
((greens > 10)) || fail "the coloured word is not green on the screen ($greens pixels)"

xdotool key Return
wait_exit_into status "${pid}" $((10 * ${NUVIK_TEST_TIME_FACTOR:-1}))
[[ "${status}" == 0 ]] || fail "exit status ${status}"
echo "console-terminal: ok"
