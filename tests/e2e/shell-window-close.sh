# shell-window-close: the window manager's close request on the graphics window (its
# close button, Alt+F4) quits as Quit does, with the console and without it, while the
# program pauses, waits for a click, reads its input, sleeps or draws without end: the
# process ends with status 0. Without the console, Ctrl+C in the terminal still ends it.
source "$(dirname "$0")/common.sh"
start_display

program="${BUILD_DIR}/tests/reliability/busy-program"
wm_close="${BUILD_DIR}/tests/reliability/wm-close"
progress="${WORK_DIR}/progress"
# The terminal's input without the console: open, silent, so a read waits.
mkfifo "${WORK_DIR}/silence"
exec 3<>"${WORK_DIR}/silence"
declare -A busy_sign=([pause]='^pausing' [click]='^clicks' [read]='^lines'
    [sleep]='^sleeping' [draw]='^frames [1-9]')

# Starts the program busy with MODE, with the console or without (NOCONSOLE); sets pid
# and window once it is well inside.
launch() {
    local console=$1 mode=$2
    rm -f "${progress}"
    if [[ "${console}" == with ]]; then
        NUVIK_BUSY=${mode} NUVIK_TEST_OUT=${progress} "${program}" >"${WORK_DIR}/terminal.txt" 2>&1 &
    else
        # A terminal's Ctrl+C reaches its foreground program; a script's background jobs
        # start with SIGINT ignored unless it is reset.
        NOCONSOLE=1 NUVIK_BUSY=${mode} NUVIK_TEST_OUT=${progress} \
            env --default-signal=INT "${program}" <&3 >"${WORK_DIR}/terminal.txt" 2>&1 &
    fi
    pid=$!
    window=$(wait_for_window "Busy program")
    wait_for_match "${progress}" "${busy_sign[${mode}]}"
    sleep 0.5  # well inside the wait, the read or the loop
    is_running "${pid}" || fail "${console} console, ${mode}: ended before the close"
}

for console in with without; do
    for mode in pause click read sleep draw; do
        launch "${console}" "${mode}"
        started=$(now_ms)
        "${wm_close}" "${window}"
        wait_exit_into status "${pid}" 5
        echo "${console} console, ${mode}: status ${status} $(($(now_ms) - started)) ms after the close"
        [[ "${status}" == 0 ]] || fail "${console} console, ${mode}: exit status ${status}"
    done
done

launch without sleep
signal_pid INT "${pid}"
wait_exit_into status "${pid}" 5
[[ "${status}" == 130 ]] || fail "Ctrl+C without the console: exit status ${status}"
echo "shell-window-close: ok"
