# The guessing game in its console, played by a binary search typed with
# xdotool: a bad line is asked again, each guess is answered, the secret is
# found within seven guesses, and "n" to "Play again? " ends the program.
source "$(dirname "$0")/common.sh"
start_display

cd "${WORK_DIR}"
"${BUILD_DIR}/examples/example-guessing-game" >"${WORK_DIR}/terminal.txt" 2>&1 &
pid=$!
window=$(wait_for_window "Console Window")

# Waits until the console shows the answer to guess number N and the next
# question after it (a line typed before the program reads is dropped), and
# prints the answer.
answer_to_guess() {
    local n=$1 text answers deadline=$((SECONDS + $(scaled 30)))
    while ((SECONDS < deadline)); do
        text=$(console_text "${window}")
        answers=$(grep -cE '^(Higher\.|Lower\.|Right! .*)$' <<<"${text}" || true)
        if ((answers >= n)) && [[ "${text}" == *"Your guess: " || "${text}" == *"Play again? " ]]; then
            grep -E '^(Higher\.|Lower\.|Right! .*)$' <<<"${text}" | sed -n "${n}p"
            return 0
        fi
        sleep 0.2
    done
    fail "no answer to guess ${n}: $(printf '%q' "${text}")"
}

wait_for_console "${window}" $'I am thinking of a number from 1 to 100.\nYour guess: '
xdotool type --delay 20 "fifty"
xdotool key Return
wait_for_console "${window}" $'fifty\nPlease enter a whole number, such as 42 or -7.\nYour guess: '

low=1 high=100 guesses=0 found=
while [[ -z "${found}" ]]; do
    ((guesses < 7)) || fail "no secret found in seven guesses"
    guess=$(((low + high) / 2))
    xdotool type --delay 20 "${guess}"
    xdotool key Return
    guesses=$((guesses + 1))
    case $(answer_to_guess "${guesses}") in
    Higher.) low=$((guess + 1)) ;;
    Lower.) high=$((guess - 1)) ;;
    "Right! You found it in ${guesses} guesses.") found=${guess} ;;
    *) fail "unexpected answer to ${guess}" ;;
    esac
done

wait_for_console "${window}" "Play again? "
xdotool type --delay 20 "n"
xdotool key Return
wait_for_console "${window}" $'Play again? n\nThanks for playing.\n\n\n[Program finished -- Hit RETURN to exit] '
xdotool key ctrl+End  # drops the selection made for copying
sleep 0.3
screenshot "${BUILD_DIR}/examples/e2e-guessing-game.png"
xdotool key Return
wait_exit_into status "${pid}" 10
[[ "${status}" == 0 ]] || fail "exit status ${status}"
echo "guessing game found ${found} in ${guesses} guesses: ok"

# Without a console, input that ends before the secret is found is an error:
# status 1, and on standard error the error's line and the program's line that
# asked; the complaint before it follows the prompt on its line, as piped input
# is not echoed.
printf 'fifty\n' | NOCONSOLE=1 "${BUILD_DIR}/examples/example-guessing-game" \
    >"${WORK_DIR}/short.out" 2>"${WORK_DIR}/short.err" && status=0 || status=$?
[[ "${status}" == 1 ]] || fail "short input: status ${status}, not 1"
[[ "$(head -n 1 "${WORK_DIR}/short.err")" == "Error: getInteger: End of input while waiting for a whole number" ]] ||
    fail "short input: standard error $(cat "${WORK_DIR}/short.err")"
frame="^  playRound() at .*guessing-game.cpp:[0-9]*$"
programs_have_lines || frame="^  playRound() in example-guessing-game$"
grep -q "$frame" "${WORK_DIR}/short.err" ||
    fail "short input: the report does not show the program's line: $(cat "${WORK_DIR}/short.err")"
grep -q "^Your guess: Please enter a whole number, such as 42 or -7.$" "${WORK_DIR}/short.out" ||
    fail "short input: no complaint in $(cat "${WORK_DIR}/short.out")"
echo "guessing game on a short input: ok"
