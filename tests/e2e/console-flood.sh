# console-flood: ten million lines of output (130 MB) through the console:
# the view keeps only its last lines, so the process stays small. Measured:
# about 50 MB resident at the end, the peak as much (47 MB after one million
# lines, so it does not grow); the bound is twice that.
source "$(dirname "$0")/common.sh"
start_display

program="${BUILD_DIR}/tests/console/console-program"
cd "${WORK_DIR}"
NUVIK_TEST_MAIN=flood NUVIK_TEST_LINES=10000000 "${program}" >"${WORK_DIR}/terminal.txt" 2>&1 &
pid=$!
window=$(wait_for_window "Console Window")
wait_for_console "${window}" $'line 9999999\nflood done\n' 180
peak=$(awk '/^VmHWM:/{print $2}' "/proc/${pid}/status")
now=$(awk '/^VmRSS:/{print $2}' "/proc/${pid}/status")
echo "after 10 million lines: resident $((now / 1024)) MB, peak $((peak / 1024)) MB"
((peak < 100 * 1024)) || fail "peak resident memory $((peak / 1024)) MB, bound 100 MB"
xdotool key Return
wait_exit_into status "${pid}" 10
[[ "${status}" == 0 ]] || fail "exit status ${status}"
echo "console-flood: ok"
