# shell-errors: programs whose errors nobody catches, each printing a line
# first. In the console under Xvfb, the printed line stays, the error line
# follows, then the detail the library knows, then the frames where the error
# was raised: the learner's function first, with its file and the line marked
# "// reported", down to Main; Return then quits with status 1. With
# NOCONSOLE, the same text on standard error and the same status. A program
# that catches its errors goes on in both modes and ends with 0; after half a
# line the report starts a line of its own in the console; an error
# that leaves a thread of the program's own is reported before the abort, in
# both modes. Built with the optimiser, or raised in a painter, an error
# still names the learner's function; a frame wider than the console is cut.
source "$(dirname "$0")/common.sh"

mkdir -m 700 "$WORK_DIR/runtime"
export XDG_RUNTIME_DIR="$WORK_DIR/runtime"
ulimit -c 0  # the thread's abort would leave a core file
# A sanitizer build keeps its own crash handling, and instruments the
# optimised program past what its debug information tells of inlined calls.
sanitize=$(sed -n 's/^NUVIK_SANITIZE:STRING=//p' "$BUILD_DIR/CMakeCache.txt")

# program | status | printed text (\n for a line end) | error line | detail line | the learner's
# function, whose frame must give its file and the line marked "// reported"
cases=(
    "error-vector-index|1|Averaging the marks...|Error: Selection index out of range|(index 3, size 3)|average(Vector<int> const&)"
    "error-grid-index|1|Marking the cells...|Error: Grid index values out of range|(row 5, column 0, grid of 4 by 4)|markCell(Grid<int>&, int, int)"
    "error-stack-pop|1|Undoing the moves...|Error: pop: Attempting to pop an empty stack|(the stack is empty)|undoLast(Stack<int>&)"
    "error-queue-dequeue|1|Serving the line...|Error: dequeue: Attempting to dequeue an empty queue|(the queue is empty)|serveNext(Queue<int>&)"
    "error-string-to-integer|1|Reading the age...|Error: stringToInteger: Illegal integer format (twelve)||parseAge(char const*)"
    "error-half-line|1|Averaging the marks...\nThe average is |Error: Selection index out of range|(index 3, size 3)|average(Vector<int> const&)"
    "error-caught|0|Read 12\nNot a number: stringToInteger: Illegal integer format (twelve)\nCaught: Selection index out of range\nDone.|||"
)
finished=$'\n\n[Program finished -- Hit RETURN to exit] '

shopt -s extglob

# The report expected after the printed text: the error line, the detail
# line, the learner's frame (FRAME, a pattern) first, and Main's frame last.
matches_report() {
    local text=$1 line=$2 detail=$3 frame=$4 name=$5
    local head="${line}"$'\n'
    [[ -n "$detail" ]] && head+="  ${detail}"$'\n'
    [[ "$text" == "${head}  "${frame}$'\n'* ]] &&
        [[ "$text" == *$'\n  Main() at '*"/failing/${name}.cpp:"+([0-9])$'\n' ]]
}
# The console's text of the case now run: the printed text, then the report.
check_console() {
    local text=$1 report
    if [[ -z "$function" ]]; then
        [[ "$text" == "${printed}"$'\n'"${finished}" ]] || fail "$name: console text: $(printf '%q' "$text")"
        return
    fi
    [[ "$text" == "${printed}"$'\n'* ]] || fail "$name: console text: $(printf '%q' "$text")"
    report=${text#"${printed}"$'\n'}
    report=${report%"${finished}"}
    # The console may shorten a long frame's arguments, never its name, file or line.
    matches_report "$report" "$line" "$detail" "${function%%(*}(*)${place}" "$name" ||
        fail "$name: console report: $(printf '%q' "$report")"
    if [[ "$name" == error-vector-index ]]; then
        (($(red_pixels_on_screen shell-errors) > 20)) || fail "$name: the report is not red"
    fi
}

# Its standard error without the console: the same report, whole, or nothing.
check_errors() {
    local err=$1
    if [[ -z "$function" ]]; then
        [[ -z "$err" ]] || fail "$name: NOCONSOLE error text: $(printf '%q' "$err")"
    else
        matches_report "$err" "$line" "$detail" "${function}${place}" "$name" ||
            fail "$name: NOCONSOLE error text: $(printf '%q' "$err")"
    fi
}

start_display
for row in "${cases[@]}"; do
    IFS='|' read -r name status printed line detail function <<<"$row"
    printf -v printed '%b' "$printed"
    place=
    if [[ -n "$function" ]]; then
        place=" at */failing/${name}.cpp:$(grep -n '// reported$' "${SOURCE_DIR}/tests/shell/failing/${name}.cpp" | cut -d: -f1)"
    fi

    run_failing_in_both_modes "$name" "$status" "$printed" "$finished" check_console check_errors
done

# Built with the optimiser, whose debug information may lose the scope of
# the index operator inlined into the learner's function: that function is
# still named, with its own file and its first line or the line of the index.
if [[ -z "$sanitize" ]]; then
    program="${BUILD_DIR}/tests/shell/failing-error-optimised"
    source_file="${SOURCE_DIR}/tests/shell/failing/error-vector-index.cpp"
    defined=$(grep -n '// defined$' "$source_file" | cut -d: -f1)
    reported=$(grep -n '// reported$' "$source_file" | cut -d: -f1)
    exit_status=0
    NOCONSOLE=1 "$program" >/dev/null 2>"${WORK_DIR}/optimised.err" || exit_status=$?
    [[ "$exit_status" == 1 ]] || fail "optimised build ended with $exit_status, not 1"
    err=$(cat "${WORK_DIR}/optimised.err")
    [[ "$err" == $'Error: Selection index out of range\n  (index 3, size 3)\n  average(Vector<int> const&) at '*"/failing/error-vector-index.cpp:"@("$defined"|"$reported")$'\n  Main() at '* ]] ||
        fail "optimised build: $(printf '%q' "$err")"
fi

# Compiled by clang, whose debug information has no address ranges of its
# units, without and with the optimiser: the same report, the library's
# frames left out, the inlined calls named (skipped where clang is absent).
source_file="${SOURCE_DIR}/tests/shell/failing/error-vector-index.cpp"
reported=$(grep -n '// reported$' "$source_file" | cut -d: -f1)
for level in O0 O2; do
    program="${BUILD_DIR}/tests/shell/failing-error-clang-${level}"
    if [[ ! -x "$program" ]]; then
        echo "shell-errors: no clang, its builds not tried"
        break
    fi
    exit_status=0
    NOCONSOLE=1 "$program" >/dev/null 2>"${WORK_DIR}/clang.err" || exit_status=$?
    [[ "$exit_status" == 1 ]] || fail "clang -${level}: ended with $exit_status, not 1"
    [[ "$(cat "${WORK_DIR}/clang.err")" == $'Error: Selection index out of range\n  (index 3, size 3)\n  average(Vector<int> const&) at '*"/failing/error-vector-index.cpp:${reported}"$'\n  Main() at '*"/failing/error-vector-index.cpp:"+([0-9]) ]] ||
        fail "clang -${level}: $(printf '%q' "$(cat "${WORK_DIR}/clang.err")")"
done

# Linked with -static-libstdc++ (the C++ runtime inside the program), an
# index error and a standard exception are reported with file and line.
exit_status=0
NOCONSOLE=1 "${BUILD_DIR}/tests/shell/failing-error-vector-index-static-runtime" >/dev/null \
    2>"${WORK_DIR}/static.err" || exit_status=$?
[[ "$exit_status" == 1 ]] || fail "static runtime: ended with $exit_status, not 1"
[[ "$(cat "${WORK_DIR}/static.err")" == $'Error: Selection index out of range\n  (index 3, size 3)\n  average(Vector<int> const&) at '*"/failing/error-vector-index.cpp:${reported}"$'\n  Main() at '* ]] ||
    fail "static runtime: $(printf '%q' "$(cat "${WORK_DIR}/static.err")")"
reported=$(grep -n '// reported$' "${SOURCE_DIR}/tests/shell/failing/throw-vector-at.cpp" | cut -d: -f1)
exit_status=0
NOCONSOLE=1 "${BUILD_DIR}/tests/shell/failing-throw-vector-at-static-runtime" >/dev/null \
    2>"${WORK_DIR}/static-throw.err" || exit_status=$?
[[ "$exit_status" == 1 ]] || fail "static runtime exception: ended with $exit_status, not 1"
[[ "$(cat "${WORK_DIR}/static-throw.err")" == $'Error: uncaught exception std::out_of_range: '*$'\n  ... 3 frames in the C++ runtime\n  lastMark(std::vector<int> const&) at '*"/failing/throw-vector-at.cpp:${reported}"$'\n  Main() at '* ]] ||
    fail "static runtime exception: $(printf '%q' "$(cat "${WORK_DIR}/static-throw.err")")"

# A frame wider than the console has its arguments cut, never its file and
# line; written into a file with NOCONSOLE it stays whole.
check_long_frame error-long-frame 'firstScore(std::map<' "$finished" \
    'firstScore(std::map<std::string, std::vector<int> > const&, std::set<std::string> const&, Vector<int> const&)'

# An error in a painter, on the GUI thread, is reported with its detail and
# the painter's frame; the program goes on without the painter.
reported=$(grep -n '// reported$' "${SOURCE_DIR}/tests/shell/failing/painter-error.cpp" | cut -d: -f1)
exit_status=0
NOCONSOLE=1 "${BUILD_DIR}/tests/shell/failing-painter-error" >"${WORK_DIR}/painter.out" \
    2>"${WORK_DIR}/painter.err" || exit_status=$?
[[ "$exit_status" == 0 ]] || fail "painter error ended with $exit_status, not 0"
[[ "$(cat "${WORK_DIR}/painter.out")" == $'Painting the bars...\nStill running.' ]] || fail "painter error: output"
err=$(grep -v '^This plugin does not support' "${WORK_DIR}/painter.err")
[[ "$err" == $'Error: Selection index out of range\n  (index 0, size 0)\n  (anonymous namespace)::drawBars(GWindow&) at '*"/failing/painter-error.cpp:${reported}" ]] ||
    fail "painter error: $(printf '%q' "$err")"

# An error that leaves a thread the program started ends the process by
# std::terminate: its report, with the thread's frames, comes before the
# abort's, in the console (which stays, as after any crash) and with NOCONSOLE.
reported=$(grep -n '// reported$' "${SOURCE_DIR}/tests/shell/failing/error-on-thread.cpp" | cut -d: -f1)
thread_report=$'Error: Selection index out of range\n  (index 4, size 4)\n  fillSlots(Vector<int>&) at '
if [[ -z "$sanitize" ]]; then
    "${BUILD_DIR}/tests/shell/failing-error-on-thread" >"${WORK_DIR}/thread-terminal.txt" 2>&1 &
    pid=$!
    console=$(wait_for_window "Console Window")
    wait_for_console "$console" $'\n\n[Program crashed -- Hit RETURN to exit] '
    text=$(console_text "$console")
    [[ "$text" == $'Filling the slots on a thread...\n'"${thread_report}"*"/failing/error-on-thread.cpp:${reported}"$'\n'* ]] ||
        fail "error on a thread, console: $(printf '%q' "$text")"
    xdotool key Return
    wait_exit_into exit_status "$pid" 10
    [[ "$exit_status" == 134 ]] || fail "error on a thread: console mode ended with $exit_status, not 134"
fi
exit_status=0
NOCONSOLE=1 "${BUILD_DIR}/tests/shell/failing-error-on-thread" >"${WORK_DIR}/thread.out" \
    2>"${WORK_DIR}/thread.err" || exit_status=$?
[[ "$exit_status" == 134 ]] || fail "error on a thread ended with $exit_status, not 134"
err=$(cat "${WORK_DIR}/thread.err"; printf x)
[[ "$err" == "${thread_report}"*"/failing/error-on-thread.cpp:${reported}"$'\n'* ]] ||
    fail "error on a thread: $(printf '%q' "$err")"
echo "shell-errors: ok"
