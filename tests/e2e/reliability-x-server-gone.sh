# reliability-x-server-gone: the X server dies while the program draws as fast as it can,
# with the console and without it: every time the process ends with status 1, Qt's own
# verdict, never 0. The ending raced the drawing thread, so each way runs several times.
source "$(dirname "$0")/common.sh"

program="${BUILD_DIR}/tests/reliability/busy-program"
progress="${WORK_DIR}/progress"
runs=${X_SERVER_GONE_RUNS:-6}

# Starts the drawing program on the current display, with the console or without; sets pid.
launch() {
    rm -f "${progress}"
    if [[ "$1" == with ]]; then
        NUVIK_BUSY=draw NUVIK_TEST_OUT=${progress} "${program}" >"${WORK_DIR}/terminal.txt" 2>&1 &
    else
        NOCONSOLE=1 NUVIK_BUSY=draw NUVIK_TEST_OUT=${progress} "${program}" \
            </dev/null >"${WORK_DIR}/terminal.txt" 2>&1 &
    fi
    pid=$!
}

for console in with without; do
    for run in $(seq "${runs}"); do
        start_display
        launch "${console}"
        if ! (wait_for_window "Busy program" 10 >/dev/null 2>&1) &&
            grep -q "could not connect to display" "${WORK_DIR}/terminal.txt"; then
            # A new X server now and then turns its first client away (see
            # reliability-quit.sh); the program under test never started.
            echo "note: ${console} console, run ${run}: the X server refused the connection; again"
            launch "${console}"
        fi
        wait_for_window "Busy program" >/dev/null
        wait_for_match "${progress}" '^frames [1-9]'
        signal_pid KILL "${XVFB_PID}"
        wait_pid "${XVFB_PID}" 2>/dev/null || true
        XVFB_PID=
        wait_exit_into status "${pid}" 10
        [[ "${status}" == 1 ]] ||
            fail "${console} console, run ${run}: exit status ${status} after the X server died"
    done
    echo "${console} console: status 1 in all ${runs} runs"
done
echo "reliability-x-server-gone: ok"
