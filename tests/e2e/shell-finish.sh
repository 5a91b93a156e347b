# shell-finish: how a console program ends under Xvfb: Main returning 5, an
# error under the wrapper (shown, in red) and an exception of the program's
# own type (named) all reach the closing line; Return ends with status 0
# after the return, 1 after the error or the exception. exit(3) after a
# printed line keeps the line, with a closing line giving the status, until
# Return, which ends with status 3.
source "$(dirname "$0")/common.sh"
start_display

closing=$'\n\n[Program finished -- Hit RETURN to exit] '
# An error's report names where it was raised.
error_line=$(grep -n 'error("boom")' "${SOURCE_DIR}/tests/shell/shell-program.cpp" | cut -d: -f1)
declare -A expected=(
    [five]=$'running five\n'"${closing}"
    [error]=$'running error\nError: boom\n  Main() at '"${SOURCE_DIR}/tests/shell/shell-program.cpp:${error_line}"$'\n'"${closing}"
    [throw]=$'running throw\nError: uncaught exception (anonymous namespace)::OwnException\n'"${closing}"
    [exit-in-console]=$'running exit-in-console\nLine one\n\n\n[Program exited with status 3 -- Hit RETURN to exit] '
)
declare -A statuses=([five]=0 [error]=1 [throw]=1 [exit-in-console]=3)

for mode in five error throw exit-in-console; do
    NUVIK_TEST_MAIN=${mode} "${BUILD_DIR}/tests/shell/shell-program" >"${WORK_DIR}/terminal.txt" 2>&1 &
    pid=$!
    console=$(wait_for_window "Console Window")
    wait_for_console_text "${console}" "${expected[${mode}]}"
    if [[ "${mode}" == error ]]; then
        (($(red_pixels_on_screen shell-finish) > 5)) || fail "error line not red"
    fi
    kill -0 "${pid}" 2>/dev/null || fail "${mode}: ended before Return"
    xdotool key Return
    # Not in $(...): only this shell, its parent, can collect the status.
    wait_exit_into status "${pid}" 10
    [[ "${status}" == "${statuses[${mode}]}" ]] || fail "${mode}: exit status ${status}"
done
echo "shell-finish: ok"
