# console-paste: text pasted into the console through the clipboard while the
# program reads it line by line: 2000 six-byte lines (12 KB), one line of
# 100,000 characters, and 1 MB of lines; every byte arrives, in order.
source "$(dirname "$0")/common.sh"
start_display

program="${BUILD_DIR}/tests/console/console-program"
cd "${WORK_DIR}"

# Pastes FILE (then a line "end", sent with Return) into a fresh run of the
# program, which writes what it read to NAME.read; compares the two.
paste_and_compare() {
    local name=$1 text=$2
    NUVIK_TEST_MAIN=paste NUVIK_TEST_OUT="${WORK_DIR}/${name}.read" "${program}" \
        >"${WORK_DIR}/${name}-terminal.txt" 2>&1 &
    local pid=$! window status started
    window=$(wait_for_window "Console Window")
    wait_for_console "${window}" "Paste lines, then end:"
    { cat "${text}"; printf 'end'; } | xclip -selection clipboard
    started=${SECONDS}
    xdotool windowfocus --sync "${window}" key ctrl+v Return
    wait_for_console "${window}" "read $(wc -l <"${text}") lines, $(wc -c <"${text}") bytes" 60
    echo "${name}: $(wc -c <"${text}") bytes pasted and read in about $((SECONDS - started)) s"
    cmp "${text}" "${WORK_DIR}/${name}.read" || fail "${name}: what the program read differs"
    xdotool key Return  # after the closing line: quits
    wait_exit_into status "${pid}" 10
    [[ "${status}" == 0 ]] || fail "${name}: exit status ${status}"
}

for i in $(seq -w 1 2000); do printf '%05d\n' "$((10#$i))"; done >"${WORK_DIR}/lines.txt"
paste_and_compare lines "${WORK_DIR}/lines.txt"

{ head -c 100000 /dev/zero | tr '\0' 'x'; echo; } >"${WORK_DIR}/long.txt"
paste_and_compare long "${WORK_DIR}/long.txt"

for i in $(seq 1 20000); do printf 'pasted line %06d of fifty bytes, more or less..\n' "$i"; done \
    >"${WORK_DIR}/megabyte.txt"
paste_and_compare megabyte "${WORK_DIR}/megabyte.txt"
echo "console-paste: ok"
