# console-input: a line typed while the program computes is dropped and shows
# greyed, the next one typed while it reads arrives, keys held with Alt
# typing nothing into it; Ctrl+D on an empty line
# ends a `while (std::cin >> x)` loop, and a later getline reads a line; a
# FIFO as ~/.consoleFont is left unopened with a warning.
source "$(dirname "$0")/common.sh"
start_display

program="${BUILD_DIR}/tests/console/console-program"
cd "${WORK_DIR}"

# Prints, for each band of rows with ink in window WINDOW on screenshot SHOT,
# top to bottom, the darkest level of any of its pixels' channels (0 to 255)
# and its number of blue pixels. Text is antialiased: few pixels have its
# exact colour, but none is darker than it.
text_bands() {
    local shot=$1 window=$2 x y w h
    read -r x y w h < <(xdotool getwindowgeometry --shell "${window}" |
        awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}')
    convert "${shot}" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 txt:- |
        awk -F'[ ,:()]+' 'NR > 1 {
            y = $2; r = $3; g = $4; b = $5
            dark = r < g ? r : g; dark = dark < b ? dark : b
            if (!(y in darkest) || dark < darkest[y]) darkest[y] = dark
            if (b > r + 80 && b > g + 80) blue[y]++
            if (y > last) last = y
        } END {
            inband = 0
            for (y = 0; y <= last + 1; y++) {
                ink = (y in darkest) && darkest[y] < 224
                if (ink && !inband) { inband = 1; d = 255; n = 0 }
                if (ink) { if (darkest[y] < d) d = darkest[y]; n += blue[y] }
                if (!ink && inband) { inband = 0; print d, n }
            }
        }'
}

finish() {
    local pid=$1 status
    xdotool key Return
    wait_exit_into status "${pid}" 10
    [[ "${status}" == 0 ]] || fail "exit status ${status}"
}

NUVIK_TEST_MAIN=early "${program}" >"${WORK_DIR}/early-terminal.txt" 2>&1 &
pid=$!
window=$(wait_for_window "Console Window")
wait_for_console "${window}" "Computing..."
xdotool type --delay 20 "early"
xdotool key Return
wait_for_console "${window}" "Type a line: "
xdotool key alt+n alt+e
xdotool type --delay 20 "late"
xdotool key Return
wait_for_console_text "${window}" $'Computing...\nearly\nType a line: late\ngot [late]\n\n\n[Program finished -- Hit RETURN to exit] '
xdotool key ctrl+End  # drops the selection made for copying
sleep 0.3
screenshot "${WORK_DIR}/early.png"
cp "${WORK_DIR}/early.png" "${BUILD_DIR}/e2e-console-input.png" 2>/dev/null || true
# The dropped line in grey (no pixel darker than #A0A0A0), the next with blue typed text.
text_bands "${WORK_DIR}/early.png" "${window}" >"${WORK_DIR}/bands.txt"
awk 'previous_grey && $2 > 10 { found = 1 } { previous_grey = ($1 >= 150 && $1 <= 170 && $2 == 0) }
     END { exit !found }' "${WORK_DIR}/bands.txt" ||
    fail "no greyed line followed by a blue one: $(tr '\n' ' ' <"${WORK_DIR}/bands.txt")"
finish "${pid}"

mkdir "${WORK_DIR}/home"
mkfifo "${WORK_DIR}/home/.consoleFont"
HOME="${WORK_DIR}/home" NUVIK_TEST_MAIN=eof "${program}" >"${WORK_DIR}/eof-terminal.txt" 2>&1 &
pid=$!
window=$(wait_for_window "Console Window")
wait_for_console "${window}" "Warning: ${WORK_DIR}/home/.consoleFont is not a regular file"
wait_for_console "${window}" "Numbers, then Ctrl+D: "
xdotool type --delay 20 "1 2 3"
xdotool key Return ctrl+d
wait_for_console "${window}" $'sum 6\nName: '
xdotool type --delay 20 "Ada"
xdotool key Return
wait_for_console "${window}" "hello Ada"
finish "${pid}"
echo "console-input: ok"
