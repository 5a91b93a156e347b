# console-checked-input: getInteger, getReal, getYesOrNo and getLine in the
# real console, typed with xdotool: refused lines answered and asked again,
# accepted ones returned, and Ctrl+D at a question reported as an error.
source "$(dirname "$0")/common.sh"
start_display

program="${BUILD_DIR}/tests/console/checked-input-program"
cd "${WORK_DIR}"
"${program}" >"${WORK_DIR}/terminal.txt" 2>&1 &
pid=$!
window=$(wait_for_window "Console Window")

# Types each line once the console shows TEXT, the question that waits for it.
answer() {
    local text=$1 line=$2
    wait_for_console "${window}" "${text}"
    [[ -n "${line}" ]] && xdotool type --delay 20 "${line}"
    xdotool key Return
}

whole="Please enter a whole number, such as 42 or -7."
range="That number is out of range: please enter a whole number from -2147483648 to 2147483647."
real="Please enter a number, such as 3.5, -2 or 1e6."
expected="Whole number: abc
${whole}
Whole number:  2147483648
${range}
Whole number:  -17 
integer -17
Number: nan
${real}
Number: 2.5
real 2.5
Yes or no? maybe
Please answer yes or no.
Yes or no? YES
answer yes
Line:   hello, world 
line [  hello, world ]
One more, or Ctrl+D: x
${whole}
One more, or Ctrl+D: "

answer "Whole number: " "abc"
answer "${whole}"$'\nWhole number: ' " 2147483648"
answer "${range}"$'\nWhole number: ' " -17 "
answer "Number: " "nan"
answer "${real}"$'\nNumber: ' "2.5"
answer "Yes or no? " "maybe"
answer $'yes or no.\nYes or no? ' "YES"
answer "Line: " "  hello, world "
answer "One more, or Ctrl+D: " "x"
wait_for_console_text "${window}" "${expected}"
xdotool key ctrl+d
wait_for_console "${window}" "[Program finished -- Hit RETURN to exit]"
text=$(console_text "${window}")
[[ "${text}" == "${expected}"$'\nError: getInteger: End of input while waiting for a whole number\n'* ]] ||
    fail "console text after Ctrl+D: $(printf '%q' "${text}")"
[[ "${text}" != *"not reached"* ]] || fail "the program went on past the end of its input"
# The report points at the program's own question, not into the library.
frame='^  Main\(\) at .*checked-input-program\.cpp:[0-9]+$'
programs_have_lines || frame='^  Main\(\) in checked-input-program$'
grep -qE "$frame" <<<"${text}" ||
    fail "the report does not show the program's line: $(printf '%q' "${text}")"

xdotool key ctrl+End  # drops the selection made for copying
sleep 0.3
screenshot "${WORK_DIR}/checked-input.png"
cp "${WORK_DIR}/checked-input.png" "${BUILD_DIR}/e2e-console-checked-input.png" 2>/dev/null || true

# An error ends the program with status 1 once Return quits.
xdotool key Return
wait_exit_into status "${pid}" 10
[[ "${status}" == 1 ]] || fail "exit status ${status}, not 1"
echo "console-checked-input: ok"
