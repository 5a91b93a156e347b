# shell-noconsole-events: without the console, the graphics window lives while the
# program does not wait on it: a program that draws, repaints and only sleeps
# (std::this_thread::sleep_for) shows its drawing, and one that polls between sleeps gets
# every click, every timer tick, and a shifted key's press and release with one key code.
source "$(dirname "$0")/common.sh"
start_display

program="${BUILD_DIR}/tests/reliability/busy-program"
wm_close="${BUILD_DIR}/tests/reliability/wm-close"
out="${WORK_DIR}/terminal.txt"

# Starts the program busy with MODE without the console; sets pid and window.
launch() {
    NOCONSOLE=1 NUVIK_BUSY=$1 "${program}" </dev/null >"${out}" 2>"${WORK_DIR}/err.txt" &
    pid=$!
    window=$(wait_for_window "Busy program")
}

# Closes the window and expects the program to end with status 0.
close_window() {
    "${wm_close}" "${window}"
    wait_exit_into status "${pid}" 5
    [[ "${status}" == 0 ]] || fail "$1: exit status ${status}"
}

launch sleep
eval "$(xdotool getwindowgeometry --shell "${window}")"
wait_for_pixel $((X + 60)) $((Y + 60)) "#FF0000"
wait_for_pixel $((X + 210)) $((Y + 90)) "#0000FF"
screenshot "${WORK_DIR}/sleeping.png"
cp "${WORK_DIR}/sleeping.png" "${NOCONSOLE_SCREENSHOT:-/dev/null}" 2>/dev/null || true
[[ "$(pixel_at $((X + 140)) $((Y + 60)))" == "#FFFFFF" ]] || fail "no white between the shapes"
close_window sleep

launch poll
for i in 1 2 3 4 5; do
    xdotool mousemove --window "${window}" $((40 * i)) $((20 * i)) click 1
    wait_for_match "${out}" "^click $((40 * i)) $((20 * i))$"
done
wait_for_match "${out}" '^tick 9$'
xdotool windowfocus --sync "${window}"
# Shift let go before the key: the release alone would say 'a'.
xdotool keydown shift keydown a keyup shift keyup a
wait_for_match "${out}" '^released 65$'
sleep 0.5  # time for a tenth tick, which must not come
close_window poll

[[ "$(grep -c '^click' "${out}")" == 5 ]] || fail "clicks: $(grep '^click' "${out}")"
[[ "$(grep -c '^tick' "${out}")" == 9 ]] || fail "ticks: $(grep '^tick' "${out}")"
keys=$(grep -E '^(pressed|released) ' "${out}" | grep -v ' 0$' | tr '\n' ' ')
[[ "${keys}" == "pressed 65 released 65 " ]] || fail "key events: ${keys}"
echo "shell-noconsole-events: ok"
