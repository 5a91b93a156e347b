# console-long-lines: a line of a megabyte pasted through the clipboard
# reaches the program whole (its length and checksum as cksum gives them;
# pasted, deleted with Ctrl+U and pasted again),
# and a program that prints a line of ten megabytes without a line end keeps
# the console answering; Select All and Copy give both lines back whole.
# Measured on a shared 15-core machine: the paste shown and read in about
# 1.1 s, the ten megabytes taken in about 1.2 s. The bounds leave room for a
# loaded machine: before the console broke long typed lines for display, the
# paste alone took over a minute.
source "$(dirname "$0")/common.sh"
start_display

program="${BUILD_DIR}/tests/console/console-program"
cd "${WORK_DIR}"

# Saves the whole text of console WINDOW, through Select All and Copy, to
# FILE, trying again until the copy holds at least as many bytes as the file
# EXPECTED: on a loaded machine the console may not yet own the clipboard.
save_console_text() {
    local window=$1 file=$2 expected=$3
    local deadline=$((SECONDS + $(scaled 20)))
    while ((SECONDS < deadline)); do
        xdotool windowfocus --sync "${window}"
        xdotool key ctrl+a ctrl+c
        sleep 0.5
        xclip -o -selection clipboard >"${file}" 2>/dev/null || true
        (($(wc -c <"${file}") >= $(wc -c <"${expected}"))) && return 0
    done
    fail "the console's copy holds $(wc -c <"${file}") bytes, fewer than expected"
}

# Fails unless FILE starts with the bytes of the file EXPECTED.
starts_with_file() {
    head -c "$(wc -c <"$2")" "$1" | cmp - "$2" || fail "$3"
}

finish() {
    local pid=$1 status
    xdotool key ctrl+End Return  # after the closing line: quits
    wait_exit_into status "${pid}" 10
    [[ "${status}" == 0 ]] || fail "exit status ${status}"
}

# A megabyte in one line, without a line end, non-ASCII characters among its
# letters and digits.
seq 1 100000 | awk '{ printf "%06d é ", $1 }' >"${WORK_DIR}/line.txt"
read -r sum bytes _ < <(cksum "${WORK_DIR}/line.txt")

NUVIK_TEST_MAIN=measure "${program}" >"${WORK_DIR}/measure-terminal.txt" 2>&1 &
pid=$!
window=$(wait_for_window "Console Window")
wait_for_console "${window}" "Paste a line:"
xclip -selection clipboard -t UTF8_STRING <"${WORK_DIR}/line.txt"
started=$(now_ms)
# Ctrl+U deletes the whole input line, not only the part of it last shown.
xdotool windowfocus --sync "${window}" key ctrl+v ctrl+u ctrl+v Return
wait_for_console "${window}" "read ${bytes} bytes, checksum ${sum}" 60
echo "paste: ${bytes} bytes in one line, pasted and read in $(($(now_ms) - started)) ms"
xdotool key ctrl+End
sleep 0.3
screenshot "${WORK_DIR}/paste.png"
cp "${WORK_DIR}/paste.png" "${BUILD_DIR}/e2e-console-long-lines-paste.png" 2>/dev/null || true
{ printf 'Paste a line:\n'; cat "${WORK_DIR}/line.txt"; printf '\nread %s bytes, checksum %s\n' "${bytes}" "${sum}"; } \
    >"${WORK_DIR}/paste-expected.txt"
save_console_text "${window}" "${WORK_DIR}/paste-console.txt" "${WORK_DIR}/paste-expected.txt"
starts_with_file "${WORK_DIR}/paste-console.txt" "${WORK_DIR}/paste-expected.txt" \
    "the console's copy of the pasted line differs"
finish "${pid}"

# Ten megabytes in one line, written at once: the write returns when the
# console has taken all but the last pipeful.
started=$(now_ms)
NUVIK_TEST_MAIN=long-line NUVIK_TEST_BYTES=10000000 NUVIK_TEST_OUT="${WORK_DIR}/long-line.out" \
    "${program}" >"${WORK_DIR}/long-line-terminal.txt" 2>&1 &
pid=$!
window=$(wait_for_window "Console Window")
wait_for_match "${WORK_DIR}/long-line.out" '^printed$' 60
echo "print: 10000000 bytes in one line taken by the console $(($(now_ms) - started)) ms after the start"
# A line sent before the program reads is dropped: on a loaded machine the
# read may come late, so the answer is typed again until it arrives.
# The window is looked up again each time: on a loaded X server the search
# that followed the first program's end could still find its window.
for _ in $(seq 6); do
    window=$(wait_for_window "Console Window")
    xdotool windowfocus --sync "${window}" type --delay 20 "ok" || continue
    xdotool key Return
    deadline=$((SECONDS + $(scaled 5)))
    until grep -q '^got \[ok\]$' "${WORK_DIR}/long-line.out" || ((SECONDS >= deadline)); do
        sleep 0.1
    done
    grep -q '^got \[ok\]$' "${WORK_DIR}/long-line.out" && break
done
wait_for_match "${WORK_DIR}/long-line.out" '^got \[ok\]$' 1
echo "print: the typed answer arrived $(($(now_ms) - started)) ms after the start"
{
    head -c 10000000 <(yes abcdefghijklmnopqrstuvwxyz | tr -d '\n')
    printf '\nType a line: ok\n'
} >"${WORK_DIR}/long-line-expected.txt"
save_console_text "${window}" "${WORK_DIR}/long-line-console.txt" "${WORK_DIR}/long-line-expected.txt"
starts_with_file "${WORK_DIR}/long-line-console.txt" "${WORK_DIR}/long-line-expected.txt" \
    "the console's copy of the printed line differs"
xdotool key ctrl+End
sleep 0.3
screenshot "${WORK_DIR}/print.png"
cp "${WORK_DIR}/print.png" "${BUILD_DIR}/e2e-console-long-lines-print.png" 2>/dev/null || true
finish "${pid}"
echo "console-long-lines: ok"
