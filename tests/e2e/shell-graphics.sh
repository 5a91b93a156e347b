# shell-graphics: a graphics program in console mode under Xvfb: the console
# moves below the graphics window when that first shows, the closing line
# follows the program's output, and Return ends the process with status 0.
source "$(dirname "$0")/common.sh"
start_display

NUVIK_TEST_MAIN=graphics "${BUILD_DIR}/tests/shell/shell-program" >"${WORK_DIR}/terminal.txt" 2>&1 &
pid=$!
console=$(wait_for_window "Console Window")

# Placed at x 0, its top 48 + 100 + 20 pixels down, as wide as the 200-pixel window.
geometry=
deadline=$((SECONDS + $(scaled 5)))
while ((SECONDS < deadline)); do
    geometry=$(xdotool getwindowgeometry --shell "${console}" | tr '\n' ' ')
    [[ "${geometry}" == *"X=0 Y=168 WIDTH=200 "* ]] && break
    sleep 0.1
done
[[ "${geometry}" == *"X=0 Y=168 WIDTH=200 "* ]] || fail "console geometry: ${geometry}"

expected=$'running graphics\n\n\n[Program finished -- Hit RETURN to exit] '
wait_for_console_text "${console}" "${expected}"
xdotool key ctrl+End
sleep 0.3
screenshot "${WORK_DIR}/graphics.png"
cp "${WORK_DIR}/graphics.png" "${BUILD_DIR}/e2e-shell-graphics.png" 2>/dev/null || true

xdotool key Return
# Not in $(...): only this shell, its parent, can collect the status.
wait_exit_into status "${pid}" 10
[[ "${status}" == 0 ]] || fail "exit status ${status}"
echo "shell-graphics: ok"
