# shell-failures: programs that go wrong, each printing a line first. In the
# console under Xvfb, the printed line stays, what the runtime says on its
# way to the end (or the program on its error stream just before it crashed)
# follows it, then the error line in red and, for a crash or
# a std::exception (where it was thrown), a frame names the function with its
# file and line: on the
# program's thread or one it started, two of them at once giving one report;
# Return then quits with 1 after an exception and 128 + n after signal n, a
# crash while the program thread holds the graphics lock included. With
# NOCONSOLE, the same on standard error and the same status, in order with
# the output when both go to one file. Output still buffered at the crash is
# shown too, and the graphics window stays as drawn.
# A frame too wide for the console is cut short. A crash on the GUI thread is
# reported on the terminal's standard error. A program with its own
# pthread_create links, and its threads' crashes are reported.
source "$(dirname "$0")/common.sh"

# Sanitizer builds keep their own handlers for crashes: only exceptions there.
sanitize=$(sed -n 's/^NUVIK_SANITIZE:STRING=//p' "$BUILD_DIR/CMakeCache.txt")
ulimit -c 0  # the crashes' default action would leave core files
# Qt's notice about a missing runtime folder would mix into standard error.
mkdir -m 700 "$WORK_DIR/runtime"
export XDG_RUNTIME_DIR="$WORK_DIR/runtime"

# program | status | printed text (\n for a line end) | error line | the crashing function, whose
# frame must give its file and the line marked "// reported" | what the C or C++ runtime
# writes between the printed text and the error line
cases=(
    "null-dereference|139|Computing the answer...|Error: the program crashed: Segmentation fault (SIGSEGV)|secondValue(Node const*)"
    "division-by-zero|136|Averaging nothing...\nThe average is |Error: the program crashed: Arithmetic error (SIGFPE)|average(std::vector<int> const&)"
    "endless-recursion|139|Counting down...|Error: the program crashed: Segmentation fault (SIGSEGV)|countDown(int)"
    "abort|134|Checking the input...|Error: the program crashed: Aborted (SIGABRT)|checkPositive(int)"
    "crash-while-drawing|139|Drawing...|Error: the program crashed: Segmentation fault (SIGSEGV)|(anonymous namespace)::drawFrame()"
    "crash-two-site-recursion|139|Filling the region...|Error: the program crashed: Segmentation fault (SIGSEGV)|fill(Grid<int>&, int, int)"
    "thread-null-write|139|Starting the worker...|Error: the program crashed: Segmentation fault (SIGSEGV)|countWords(Tally&)"
    "thread-endless-recursion|139|Exploring on a worker...|Error: the program crashed: Segmentation fault (SIGSEGV)|explore(int)"
    "thread-two-faults|139|Scaling two rows...|Error: the program crashed: Segmentation fault (SIGSEGV)|scaleRow(int*)"
    "crash-destructor-throw|134|Saving the scores...|Error: the program crashed: Aborted (SIGABRT)|Logger::~Logger()|terminate called after throwing an instance of 'std::runtime_error'\n  what():  the log is closed"
    "crash-double-delete|134|Freeing the list...|Error: the program crashed: Aborted (SIGABRT)|release(Node*)|free(): double free detected in tcache 2"
    "crash-after-error-line|139|Looking up the score...|Error: the program crashed: Segmentation fault (SIGSEGV)|pointsOf(Score const*)|Warning: no score recorded"
    "throw-runtime-error|1|Opening the file...|Error: uncaught exception std::runtime_error: no such file|Main()"
    "throw-vector-at|1|Reading the marks...\nThe last mark is |Error: uncaught exception std::out_of_range: vector::_M_range_check: __n (which is 3) >= this->size() (which is 3)|lastMark(std::vector<int> const&)"
    "throw-int|1|Throwing a number...|Error: uncaught exception of type int|"
    "throw-bad-alloc|1|Making the cells...|Error: the program ran out of memory: it asked for more than there is (std::bad_alloc)|makeCells(long)"
)
finished=$'\n\n[Program finished -- Hit RETURN to exit] '
crashed=$'\n\n[Program crashed -- Hit RETURN to exit] '

shopt -s extglob

# The console's text of the case now run: the printed text, what the runtime
# said, the error line, and the frame.
check_console() {
    local text=$1
    if [[ -z "$frame" ]]; then
        [[ "$text" == "${printed}"$'\n'"${line}"$'\n'"${finished}" ]] ||
            fail "$name: console text: $(printf '%q' "$text")"
    elif [[ "$status" == 1 ]]; then
        # An exception: the frames where it was thrown, then the usual closing line.
        [[ "$text" == "${printed}"$'\n'"${line}"$'\n'* && "$text" == *$'\n  '${frame}$'\n'* ]] ||
            fail "$name: console text: $(printf '%q' "$text")"
    else
        [[ "$text" == "${printed}"$'\n'"${before}${line}"$'\n'* ]] || fail "$name: console text: $(printf '%q' "$text")"
        [[ "$text" == *$'\n  '${frame}$'\n'* ]] || fail "$name: no frame '$frame' in: $(printf '%q' "$text")"
        (($(grep -c '^Error: ' <<<"$text") == 1)) || fail "$name: not one report in: $(printf '%q' "$text")"
        if [[ "$name" == null-dereference ]]; then
            (($(red_pixels_on_screen shell-failures) > 20)) || fail "$name: the report is not red"
        fi
    fi
}

# Its standard error without the console, its last line ends dropped: the
# same, and one report.
check_errors() {
    local err
    err=$(printf '%s' "$1")
    if [[ -z "$frame" ]]; then
        [[ "$err" == "$line" ]] || fail "$name: NOCONSOLE error text: $(printf '%q' "$err")"
    elif [[ "$status" == 1 ]]; then
        [[ "$err" == "${line}"$'\n'* && "$err"$'\n' == *$'\n  '${frame}$'\n'* ]] ||
            fail "$name: NOCONSOLE error text: $(printf '%q' "$err")"
    else
        [[ "$err" == "${before}${line}"$'\n'* && "$err"$'\n' == *$'\n  '${frame}$'\n'* ]] ||
            fail "$name: NOCONSOLE error text: $(printf '%q' "$err")"
        (($(grep -c '^Error: ' <<<"$err") == 1)) || fail "$name: NOCONSOLE, not one report in: $(printf '%q' "$err")"
    fi
}

start_display
for row in "${cases[@]}"; do
    IFS='|' read -r name status printed line frame before <<<"$row"
    printf -v printed '%b' "$printed"
    printf -v before '%b' "$before"
    [[ -n "$before" ]] && before+=$'\n'
    if [[ -n "$frame" ]]; then
        source_file="${SOURCE_DIR}/tests/shell/failing/${name}.cpp"
        frame="${frame} at */failing/${name}.cpp:$(grep -n '// reported$' "$source_file" | cut -d: -f1)"
    fi
    # A sanitizer's runtime owns the crashes, and refuses an allocation too
    # large itself; exceptions are reported as in any build.
    [[ -n "$frame" && -n "$sanitize" && "$status" != 1 ]] && continue
    [[ -n "$sanitize" && "$name" == throw-bad-alloc ]] && continue
    closing=$crashed
    [[ "$status" == 1 ]] && closing=$finished
    run_failing_in_both_modes "$name" "$status" "$printed" "$closing" check_console check_errors
done

# A recursion through two calls is folded as one cycle repeated, and the
# report still ends at Main, at the line that started it.
if [[ -z "$sanitize" ]]; then
    name=crash-two-site-recursion
    started=$(grep -n '// started$' "${SOURCE_DIR}/tests/shell/failing/${name}.cpp" | cut -d: -f1)
    err=$(cat "${WORK_DIR}/${name}.err")
    [[ "$err" == *$'\n  ... the cycle of lines '+([0-9])' and '+([0-9])" of ${name}.cpp, "+([0-9])$' times in all\n'* &&
        "$err" == *$'\n  Main() at '*"/failing/${name}.cpp:${started}" ]] ||
        fail "$name: not folded, or not down to Main: $(printf '%q' "$err")"
fi

# With standard output and error joined in one file, as a grader may run a
# program, the C library's message still follows the line printed before it.
if [[ -z "$sanitize" ]]; then
    NOCONSOLE=1 "${BUILD_DIR}/tests/shell/failing-crash-double-delete" >"${WORK_DIR}/joined.txt" 2>&1 || true
    joined=$(cat "${WORK_DIR}/joined.txt")
    [[ "$joined" == $'Freeing the list...\nfree(): double free detected in tcache 2\nError: the program crashed: '* ]] ||
        fail "double delete, output and error joined: $(printf '%q' "$joined")"
fi

# After a crash of the program thread the graphics window stays as drawn.
if [[ -z "$sanitize" ]]; then
    "${BUILD_DIR}/tests/shell/failing-crash-after-drawing" >"${WORK_DIR}/drawing.txt" 2>&1 &
    pid=$!
    console=$(wait_for_window "Console Window")
    wait_for_console "$console" "$crashed"
    graphics=$(wait_for_window "Drawn before the crash")
    eval "$(xdotool getwindowgeometry --shell "$graphics")"
    wait_for_pixel $((X + 50)) $((Y + 50)) "#0000FF"
    xdotool windowfocus --sync "$console" key Return
    wait_exit_into exit_status "$pid" 10
    [[ "$exit_status" == 139 ]] || fail "crash after drawing ended with $exit_status, not 139"
fi

# A frame wider than the console has its arguments cut, between names, never
# its file and line; written into a file with NOCONSOLE it stays whole.
if [[ -z "$sanitize" ]]; then
    check_long_frame crash-long-frame 'countMembers(std::map<' "$crashed" \
        'countMembers(std::map<std::string, std::vector<int> > const&, std::set<std::string> const&, int*)'
fi

# A program that defines pthread_create itself, forwarding to the C
# library's, links with the library; its shim starts the threads, and a
# crash on one is still reported with the thread's frame.
if [[ -z "$sanitize" ]]; then
    name=thread-own-pthread-create
    line=$(grep -n '// reported$' "${SOURCE_DIR}/tests/shell/failing/${name}.cpp" | cut -d: -f1)
    exit_status=0
    NOCONSOLE=1 "${BUILD_DIR}/tests/shell/failing-${name}" >"${WORK_DIR}/${name}.out" \
        2>"${WORK_DIR}/${name}.err" || exit_status=$?
    [[ "$exit_status" == 139 ]] || fail "$name ended with $exit_status, not 139"
    [[ "$(cat "${WORK_DIR}/${name}.out")" == $'Starting the worker...\nThreads started through the shim: 1' ]] ||
        fail "$name: output $(printf '%q' "$(cat "${WORK_DIR}/${name}.out")")"
    [[ "$(cat "${WORK_DIR}/${name}.err")" == $'Error: the program crashed: Segmentation fault (SIGSEGV)\n  writeThrough(int*) at '*"/failing/${name}.cpp:${line}" ]] ||
        fail "$name: $(printf '%q' "$(cat "${WORK_DIR}/${name}.err")")"
fi

# A crash on the GUI thread (a painter) goes to the terminal, never into the
# console, and ends the process as the signal does: also after a worker
# thread's crash has been shown in the console.
if [[ -z "$sanitize" ]]; then
    for name in painter-crash thread-crash-then-gui-crash; do
        exit_status=0
        timeout 60 "${BUILD_DIR}/tests/shell/failing-${name}" >"${WORK_DIR}/${name}.txt" 2>&1 || exit_status=$?
        [[ "$exit_status" == 139 ]] || fail "$name ended with $exit_status, not 139"
        line=$(grep -n '// reported$' "${SOURCE_DIR}/tests/shell/failing/${name}.cpp" | cut -d: -f1)
        grep -q '^Error: the program crashed: Segmentation fault (SIGSEGV)$' "${WORK_DIR}/${name}.txt" &&
            grep -q "^  (anonymous namespace)::countFlushes(GWindow&) at .*/failing/${name}.cpp:${line}\$" \
                "${WORK_DIR}/${name}.txt" || fail "$name: the GUI thread's crash not reported on the terminal"
        (($(grep -c '^Error: ' "${WORK_DIR}/${name}.txt") == 1)) || fail "$name: more than the GUI's report on the terminal"
    done
fi
echo "shell-failures: ok"
