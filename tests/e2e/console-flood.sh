# console-flood: ten million lines of output (130 MB) through the console:
# the view keeps only its last lines, so the process stays small. Measured:
# about 50 MB resident at the end, the peak as much (47 MB after one million
# lines, so it does not grow); the bound is twice that.
source "$(dirname "$0")/common.sh"
start_display

# A sanitizer's quarantine and shadow memory dwarf the bound: such a build
# floods a million lines for the flood path's own checks and measures nothing.
sanitize=$(sed -n 's/^NUVIK_SANITIZE:STRING=//p' "$BUILD_DIR/CMakeCache.txt")
lines=10000000
[[ -n "$sanitize" ]] && lines=1000000

program="${BUILD_DIR}/tests/console/console-program"
cd "${WORK_DIR}"
NUVIK_TEST_MAIN=flood NUVIK_TEST_LINES=$lines "${program}" >"${WORK_DIR}/terminal.txt" 2>&1 &
pid=$!
window=$(wait_for_window "Console Window")
wait_for_console "${window}" "line $((lines - 1))"$'\nflood done\n' 180
peak=$(awk '/^VmHWM:/{print $2}' "/proc/${pid}/status")
now=$(awk '/^VmRSS:/{print $2}' "/proc/${pid}/status")
echo "after $lines lines: resident $((now / 1024)) MB, peak $((peak / 1024)) MB"
[[ -n "$sanitize" ]] || ((peak < 100 * 1024)) || fail "peak resident memory $((peak / 1024)) MB, bound 100 MB"
xdotool key Return
wait_exit_into status "${pid}" 10
[[ "${status}" == 0 ]] || fail "exit status ${status}"
echo "console-flood: ok"
