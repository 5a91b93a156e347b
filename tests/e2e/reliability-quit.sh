# reliability-quit: a user quits a busy program under Xvfb, by Ctrl+Q or by the window
# manager's close button on the console, while the program thread draws as fast as it can,
# pauses, waits for a click, reads its input or writes without end. Every time the process
# ends with status 0, at once, with nothing on its terminal but Qt's own notes.
source "$(dirname "$0")/common.sh"
start_display

program="${BUILD_DIR}/tests/reliability/busy-program"
wm_close="${BUILD_DIR}/tests/reliability/wm-close"
progress="${WORK_DIR}/progress"

now_ms() { date +%s%3N; }

# Waits up to SECONDS for PID to end and sets `status` to its exit status, or to "running".
# It runs in this shell, not in $(...): a subshell cannot wait for its parent's child.
await_exit() {
    local pid=$1 deadline=$((SECONDS + $(scaled "$2")))
    status=running
    while is_running "${pid}"; do
        ((SECONDS < deadline)) || return 0
        sleep 0.02
    done
    status=0
    wait_pid "${pid}" || status=$?
}

# The output of the writing program keeps flowing: the console drains its pipe.
expect_output_flowing() {
    local before after
    before=$(grep -o '[0-9]*' "${progress}")
    sleep 1
    after=$(grep -o '[0-9]*' "${progress}")
    ((after > before + 10000)) || fail "write: output stalled at line ${after}"
    echo "write: the console took $((after - before)) lines in a second"
}

# Waits until the program's progress report matches PATTERN.
wait_for_progress() {
    local deadline=$((SECONDS + $(scaled 10)))
    while ((SECONDS < deadline)); do
        grep -q -E "$1" "${progress}" 2>/dev/null && return 0
        sleep 0.05
    done
    fail "${mode}: no progress matching '$1' (last: $(cat "${progress}" 2>/dev/null))"
}

# Starts the program in the current mode; sets pid.
launch() {
    NUVIK_BUSY=${mode} NUVIK_TEST_OUT=${progress} "${program}" >"${WORK_DIR}/terminal.txt" 2>&1 &
    pid=$!
}

declare -A busy_sign=([draw]='^frames [1-9]' [pause]='^pausing' [click]='^clicks'
    [read]='^lines' [write]='^written [1-9]')

for mode in draw pause click read write; do
    for how in ctrl+q wm-close; do
        rm -f "${progress}"
        is_running "${XVFB_PID}" || fail "the X server is gone before ${mode}, ${how}"
        launch
        console=$(wait_for_window "Console Window" 10 2>/dev/null) || true
        if [[ -z "${console}" ]] && grep -q "could not connect to display" "${WORK_DIR}/terminal.txt"; then
            # Seen about once in twenty launches just after the flood of output: the X
            # server turns the new client away while it digests the last one's backlog.
            # The program under test never started, so it is started again.
            echo "note: ${mode}, ${how}: the X server refused the connection; starting again"
            sleep 1
            launch
            console=$(wait_for_window "Console Window")
        fi
        [[ -n "${console}" ]] ||
            fail "${mode}: no console window; terminal: $(cat "${WORK_DIR}/terminal.txt")"
        focus=${console}
        [[ "${mode}" == draw || "${mode}" == pause || "${mode}" == click ]] &&
            focus=$(wait_for_window "Busy program")
        wait_for_progress "${busy_sign[${mode}]}"
        sleep 0.5  # well inside the busy loop, the wait or the read
        is_running "${pid}" || fail "${mode}: ended before the quit"
        [[ "${mode}" == write ]] && expect_output_flowing
        started=$(now_ms)
        if [[ "${how}" == ctrl+q ]]; then
            xdotool windowfocus --sync "${focus}" key ctrl+q
        else
            "${wm_close}" "${console}"
        fi
        await_exit "${pid}" 5
        [[ "${status}" != running ]] || fail "${mode}, ${how}: still running after the quit"
        took=$(($(now_ms) - started))
        echo "${mode}, ${how}: status ${status} after ${took} ms"
        [[ "${status}" == 0 ]] || fail "${mode}, ${how}: exit status ${status}"
        # Generous against a loaded machine; a hang or a slow shutdown shows far above it.
        ((took < 3000 * TIME_FACTOR)) || fail "${mode}, ${how}: took ${took} ms to end"
        if grep -v -E '^(QStandardPaths|This plugin|qt\.)' "${WORK_DIR}/terminal.txt" | grep -q .; then
            fail "${mode}, ${how}: terminal output: $(cat "${WORK_DIR}/terminal.txt")"
        fi
        [[ "${mode}" == write ]] && sleep 1  # lets the X server work off the flood's drawing
    done
done
echo "reliability-quit: ok"
