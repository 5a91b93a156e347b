# grading: the two graders as an instructor runs them, with no display at
# all: a verdict with its reason for each way a submission ends (a clean
# pass, a hang or a crash after a correct picture, a picture saved under
# another case, a time-out's last line, output past the cap), scripted input
# (a click to save, a key-driven transcript, typed lines), and 30 submissions
# graded 10 at a time with the verdicts they get one at a time.
source "$(dirname "$0")/common.sh"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM NOCONSOLE

grade_drawing="$SOURCE_DIR/tools/grading/nuvik-grade-drawing"
grade_output="$SOURCE_DIR/tools/grading/nuvik-grade-output"
program="$BUILD_DIR/tests/events/scripted-program"
[[ -x "$program" ]] || fail "missing $program"
sanitize=$(sed -n 's/^NUVIK_SANITIZE:STRING=//p' "$BUILD_DIR/CMakeCache.txt")
# Long enough for a drawing to be saved on a loaded machine; each time-out case
# waits it out (about twelve of them: the test's own timeout allows for that).
limit=$((3 * ${NUVIK_TEST_TIME_FACTOR:-1}))
source_line() {
    grep -n "$1" "$SOURCE_DIR/tests/events/scripted-program.cpp" | head -n 1 | cut -d: -f1
}

# submission NAME SETTINGS...: a submission in its own folder under the work
# folder, a program that runs scripted-program with the settings given.
submission() {
    local name=$1 folder=${FOLDER:-$WORK_DIR/$1}
    shift
    mkdir -p "$folder"
    printf '#!/bin/sh\nexec env %s "%s"\n' "$*" "$program" >"$folder/$name"
    chmod +x "$folder/$name"
    echo "$folder/$name"
}

# The reference pictures: the model solutions' own saves.
mkdir -p "$WORK_DIR/model"
(cd "$WORK_DIR/model" && NUVIK_HEADLESS=1 NUVIK_PAUSE_SCALE=0 NUVIK_TEST_MAIN=flag-return \
    NUVIK_TEST_PICTURE=flag.png "$program" >/dev/null) || fail "the model flag"
printf '0 mouse move 60 50\n+20 mouse click 60 50\n' >"$WORK_DIR/click.txt"
(cd "$WORK_DIR/model" && NUVIK_HEADLESS=1 NUVIK_INPUT="$WORK_DIR/click.txt" NUVIK_TEST_MAIN=bullseye \
    "$program" >/dev/null) || fail "the model bullseye"

# expect STATUS VERDICT GRADER ARGUMENTS...: the grader prints VERDICT alone
# (nothing on standard error) and ends with STATUS. A * in VERDICT stands for
# any text: a frame's name differs between optimised and debug builds.
expect() {
    local expected_status=$1 expected=$2
    shift 2
    local seen status=0
    seen=$("$@" 2>"$WORK_DIR/grader.err") || status=$?
    # shellcheck disable=SC2053 # the verdict is a pattern
    [[ "$status" == "$expected_status" && "$seen" == $expected && ! -s "$WORK_DIR/grader.err" ]] ||
        fail "${*##*/}: status $status, verdict $(printf '%q' "$seen"), errors $(cat "$WORK_DIR/grader.err")"
}

flag="$WORK_DIR/model/flag.png"
expect 0 "PASSED: 0 pixels differ from the reference" \
    "$grade_drawing" "$(submission clean NUVIK_TEST_MAIN=flag-return NUVIK_TEST_PICTURE=flag.png)" \
    flag.png "$flag"
[[ -f "$WORK_DIR/clean/clean.grading/flag.png" && -f "$WORK_DIR/clean/clean.grading/output.txt" &&
    -z "$(find "$WORK_DIR/clean" -name 'clean.grading.*')" ]] ||
    fail "the run's files: $(find "$WORK_DIR/clean")"
# A folder of the user's own given to -k is left as it is.
mkdir -p "$WORK_DIR/own"
echo thesis >"$WORK_DIR/own/thesis.txt"
expect 2 "NOT GRADED: $WORK_DIR/own is not a run's folder (it holds other files), and the run would replace it; give -k a new folder" \
    "$grade_drawing" -k "$WORK_DIR/own" "$WORK_DIR/clean/clean" flag.png "$flag"
expect 2 "NOT GRADED: $WORK_DIR/own/thesis.txt is not a run's folder (it holds other files), and the run would replace it; give -k a new folder" \
    "$grade_output" -k "$WORK_DIR/own/thesis.txt" "$WORK_DIR/clean/clean" "$WORK_DIR/own/thesis.txt"
[[ $(cat "$WORK_DIR/own/thesis.txt") == thesis && $(ls "$WORK_DIR/own") == thesis.txt ]] ||
    fail "-k replaced a folder of the user's: $(ls "$WORK_DIR/own")"
# An earlier run's folder is replaced by the next run's.
expect 0 "PASSED: 0 pixels differ from the reference" \
    "$grade_drawing" -k "$WORK_DIR/clean/clean.grading" "$WORK_DIR/clean/clean" flag.png "$flag"
# A drawing that waits for a key after its save is graded on its picture;
# one that never saves is graded on the window its SIGTERM saved.
expect 1 "FAILED: picture correct (0 pixels differ), but the program did not end within $limit s (its last line: \"Press a key.\")" \
    "$grade_drawing" -t "$limit" "$(submission hangs NUVIK_TEST_MAIN=flag-hang NUVIK_TEST_PICTURE=flag.png)" \
    flag.png "$flag"
expect 1 "FAILED: the program saved no flag.png; the window as it ended: picture correct (0 pixels differ), but the program did not end within $limit s (its last line: \"Press a key.\")" \
    "$grade_drawing" -t "$limit" "$(submission never-saves NUVIK_TEST_MAIN=flag-hang)" flag.png "$flag"
expect 0 "PASSED: 0 pixels differ from the reference" \
    "$grade_drawing" "$(submission window NUVIK_TEST_MAIN=flag-return)" - "$flag"
expect 1 "FAILED: the program saved Flag.png, expected flag.png; the window as it ended: picture correct (0 pixels differ)" \
    "$grade_drawing" "$(submission case NUVIK_TEST_MAIN=flag-return NUVIK_TEST_PICTURE=Flag.png)" \
    flag.png "$flag"
expect 1 "FAILED: picture correct (0 pixels differ), then the program ended with status 3" \
    "$grade_drawing" "$(submission exits NUVIK_TEST_MAIN=flag-exit NUVIK_TEST_PICTURE=flag.png)" \
    flag.png "$flag"
expect 1 "FAILED: picture correct (0 pixels differ), then the program ended with an error: the flag has no pole, in *flag* at $SOURCE_DIR/tests/events/scripted-program.cpp:$(source_line 'error("the flag')" \
    "$grade_drawing" "$(submission errs NUVIK_TEST_MAIN=flag-error NUVIK_TEST_PICTURE=flag.png)" \
    flag.png "$flag"
if [[ -z "$sanitize" ]]; then
    expect 1 "FAILED: picture correct (0 pixels differ), then the program crashed: Segmentation fault (SIGSEGV), in *flag* at $SOURCE_DIR/tests/events/scripted-program.cpp:$(source_line '\*nowhere')" \
        "$grade_drawing" "$(submission crashes NUVIK_TEST_MAIN=flag-crash NUVIK_TEST_PICTURE=flag.png)" \
        flag.png "$flag"
fi
# A click-to-save drawing with a two-line script; without it, the click comes at the top left.
bullseye="$WORK_DIR/model/bullseye.png"
expect 0 "PASSED: 0 pixels differ from the reference" \
    "$grade_drawing" -s "$WORK_DIR/click.txt" "$(submission clicks NUVIK_TEST_MAIN=bullseye)" \
    bullseye.png "$bullseye"
verdict=$("$grade_drawing" "$WORK_DIR/clicks/clicks" bullseye.png "$bullseye") &&
    fail "a bullseye at the top left passed"
[[ "$verdict" =~ ^"FAILED: "[0-9]+" pixels differ from the reference (marked in diff.png)"$ ]] ||
    fail "a bullseye at the top left: $verdict"
printf '0 mouse clik 1 2\n' >"$WORK_DIR/typo.txt"
expect 2 "NOT GRADED: NUVIK_INPUT: $WORK_DIR/typo.txt:1: the mouse can move, press, release, drag or click, not \"clik\", in \"0 mouse clik 1 2\"" \
    "$grade_drawing" -s "$WORK_DIR/typo.txt" "$WORK_DIR/clicks/clicks" bullseye.png "$bullseye"

# Output: a key-driven program's transcript, typed lines from a script and
# from the input file, and each way of parting from the expected text.
printf '10 key press LEFT\n+50 key type a\n+50 key release LEFT\n+50 key type q\n' >"$WORK_DIR/keys.txt"
printf '%s\n' "GKeyEvent:KEY_PRESSED('\\0') LEFT held" "GKeyEvent:KEY_PRESSED('a') LEFT held" \
    "GKeyEvent:KEY_TYPED('a') LEFT held" "GKeyEvent:KEY_RELEASED('a') LEFT held" \
    "GKeyEvent:KEY_RELEASED('\\0')" "GKeyEvent:KEY_PRESSED('q')" "GKeyEvent:KEY_TYPED('q')" \
    >"$WORK_DIR/keys.expected"
expect 0 "PASSED: the output matches keys.expected (7 lines)" \
    "$grade_output" -s "$WORK_DIR/keys.txt" "$(submission keys NUVIK_TEST_MAIN=keys)" "$WORK_DIR/keys.expected"

dialogue=$(submission dialogue NUVIK_TEST_MAIN=dialogue)
printf '0 line Ada\n+500 mouse click 5 6\n' >"$WORK_DIR/dialogue.txt"
printf 'twelve\n30\n' >"$WORK_DIR/dialogue.in"
printf '%s\n' "Your name? Hello, Ada. Click when ready." "Clicked at 5, 6." \
    "Your age? Please enter a whole number, such as 42 or -7." "Your age? In ten years you will be 40." \
    >"$WORK_DIR/dialogue.expected"
expect 0 "PASSED: the output matches dialogue.expected (4 lines)" \
    "$grade_output" -s "$WORK_DIR/dialogue.txt" "$dialogue" "$WORK_DIR/dialogue.expected" "$WORK_DIR/dialogue.in"
printf 'twelve\n31\n' >"$WORK_DIR/older.in"
expect 1 "FAILED: line 4 differs: expected \"Your age? In ten years you will be 40.\", got \"Your age? In ten years you will be 41.\"" \
    "$grade_output" -s "$WORK_DIR/dialogue.txt" "$dialogue" "$WORK_DIR/dialogue.expected" "$WORK_DIR/older.in"
expect 1 "FAILED: line 3 differs: expected \"Your age? Please enter a whole number, such as 42 or -7.\", got \"Your age? \", then the program ended with an error: getInteger: End of input while waiting for a whole number, in *dialogue* at $SOURCE_DIR/tests/events/scripted-program.cpp:$(source_line 'getInteger(')" \
    "$grade_output" -s "$WORK_DIR/dialogue.txt" "$dialogue" "$WORK_DIR/dialogue.expected"
head -n 2 "$WORK_DIR/dialogue.expected" >"$WORK_DIR/short.expected"
expect 1 "FAILED: the output goes on after the expected 2 lines; line 3: \"Your age? Please enter a whole number, such as 42 or -7.\"" \
    "$grade_output" -s "$WORK_DIR/dialogue.txt" "$dialogue" "$WORK_DIR/short.expected" "$WORK_DIR/dialogue.in"
printf 'Drew the flag.\nPress a key.' >"$WORK_DIR/unended.expected"
expect 1 "FAILED: line 2 ends with a line end the expected text does not have, but the program did not end within $limit s (its last line: \"Press a key.\")" \
    "$grade_output" -t "$limit" "$WORK_DIR/never-saves/never-saves" "$WORK_DIR/unended.expected"
# A program that leaves a process behind, holding its output open, is graded
# as it ends, and what it left ends with it.
mkdir -p "$WORK_DIR/leaves"
printf '#!/bin/sh\necho hi\nsleep 600 &\necho $! >%s\n' "$WORK_DIR/left.pid" >"$WORK_DIR/leaves/leaves"
chmod +x "$WORK_DIR/leaves/leaves"
printf 'hi\n' >"$WORK_DIR/leaves.expected"
expect 0 "PASSED: the output matches leaves.expected (1 line)" \
    timeout $((60 * ${NUVIK_TEST_TIME_FACTOR:-1})) "$grade_output" "$WORK_DIR/leaves/leaves" "$WORK_DIR/leaves.expected"
left=$(cat "$WORK_DIR/left.pid")
[[ "$left" =~ ^[0-9]+$ ]] && ((left > 1)) || fail "the process left: \"$left\""
for _ in $(seq 100); do kill -0 "$left" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$left" 2>/dev/null || fail "the process the program left, $left, still runs"
# A time-out past the cap quotes the last line printed, not the line at the cut.
mkdir -p "$WORK_DIR/flood-hangs"
printf '#!/bin/sh\nyes %s | head -n 20000\necho "the end"\nexec sleep 600\n' "$(printf 'x%.0s' {1..99})" \
    >"$WORK_DIR/flood-hangs/flood-hangs"
chmod +x "$WORK_DIR/flood-hangs/flood-hangs"
expect 1 "FAILED: line 1 differs: expected \"hi\", got \"$(printf 'x%.0s' {1..99})\", but the program did not end within $limit s (its last line: \"the end\") (standard output cut at 1 MB)" \
    "$grade_output" -t "$limit" "$WORK_DIR/flood-hangs/flood-hangs" "$WORK_DIR/leaves.expected"
# A program that writes to a data file of its folder writes to its run's
# copy: the original stays as it was, so every round grades the same.
mkdir -p "$WORK_DIR/scores"
printf 'ada 3\n' >"$WORK_DIR/scores/scores.txt"
printf '#!/bin/sh\necho "bob 5" >>scores.txt\ncat scores.txt\n' >"$WORK_DIR/scores/scores"
chmod +x "$WORK_DIR/scores/scores"
printf 'ada 3\nbob 5\n' >"$WORK_DIR/scores.expected"
for _ in 1 2; do
    expect 0 "PASSED: the output matches scores.expected (2 lines)" \
        "$grade_output" "$WORK_DIR/scores/scores" "$WORK_DIR/scores.expected"
done
[[ $(cat "$WORK_DIR/scores/scores.txt") == "ada 3" ]] ||
    fail "a run changed its folder's scores.txt: $(cat "$WORK_DIR/scores/scores.txt")"
# A NUL byte in the last line of a time-out.
mkdir -p "$WORK_DIR/nul-hangs"
printf '#!/bin/sh\nprintf "a\\000b\\n"\nexec sleep 600\n' >"$WORK_DIR/nul-hangs/nul-hangs"
chmod +x "$WORK_DIR/nul-hangs/nul-hangs"
expect 1 "FAILED: line 1 differs: expected \"hi\", got \"ab\", but the program did not end within $limit s (its last line: \"ab\")" \
    "$grade_output" -t "$limit" "$WORK_DIR/nul-hangs/nul-hangs" "$WORK_DIR/leaves.expected"
# A one-line text is "1 line".
printf 'Drew the flag.\n' >"$WORK_DIR/one.expected"
expect 1 "FAILED: the output goes on after the expected 1 line; line 2: \"Press a key.\", but the program did not end within $limit s (its last line: \"Press a key.\")" \
    "$grade_output" -t "$limit" "$WORK_DIR/never-saves/never-saves" "$WORK_DIR/one.expected"
# A NUL byte in the text is no line end.
mkdir -p "$WORK_DIR/nul"
printf '#!/bin/sh\nprintf "a\\000b\\nc\\n"\n' >"$WORK_DIR/nul/nul"
chmod +x "$WORK_DIR/nul/nul"
printf 'a\000b\nc\n' >"$WORK_DIR/nul.expected"
expect 0 "PASSED: the output matches nul.expected (2 lines)" \
    "$grade_output" "$WORK_DIR/nul/nul" "$WORK_DIR/nul.expected"
printf 'Lots of output.\n' >"$WORK_DIR/flood.expected"
expect 1 "FAILED: line 1 differs: expected \"Lots of output.\", got \"$(printf 'x%.0s' {1..99})\" (standard output cut at 1 MB)" \
    "$grade_output" "$(submission flood NUVIK_TEST_MAIN=flood)" "$WORK_DIR/flood.expected"
[[ $(stat -c %s "$WORK_DIR/flood/flood.grading/output.txt") == 1048576 ]] ||
    fail "flood: kept $(stat -c %s "$WORK_DIR/flood/flood.grading/output.txt") bytes"

# 30 submissions in three shared folders, graded one at a time and then 10 at
# a time: the same verdicts. Of each ten, four pass (the first and the last
# three kinds).
kinds=("flag-return flag.png" "flag-return Flag.png" "flag-exit flag.png" "flag-error flag.png"
    "flag-hang flag.png" "flag-return" "flood" "bullseye" "dialogue" "keys")
[[ -z "$sanitize" ]] && kinds[3]="flag-crash flag.png"
: >"$WORK_DIR/queue"
for i in $(seq -w 1 30); do
    read -r main picture <<<"${kinds[$((10#$i % 10))]}"
    settings="NUVIK_TEST_MAIN=$main"
    [[ -n "${picture:-}" ]] && settings+=" NUVIK_TEST_PICTURE=$picture"
    folder="$WORK_DIR/class-$((10#$i % 3))"
    FOLDER=$folder submission "student-$i" "$settings" >/dev/null
    printf 'student-%s ' "$i" >>"$WORK_DIR/queue"
    case "$main" in
    dialogue) echo "$grade_output -t $limit -s $WORK_DIR/dialogue.txt $folder/student-$i $WORK_DIR/dialogue.expected $WORK_DIR/dialogue.in" ;;
    keys) echo "$grade_output -t $limit -s $WORK_DIR/keys.txt $folder/student-$i $WORK_DIR/keys.expected" ;;
    flood) echo "$grade_output -t $limit $folder/student-$i $WORK_DIR/flood.expected" ;;
    bullseye) echo "$grade_drawing -t $limit -s $WORK_DIR/click.txt $folder/student-$i bullseye.png $bullseye" ;;
    *) echo "$grade_drawing -t $limit $folder/student-$i flag.png $flag" ;;
    esac >>"$WORK_DIR/queue"
done
# Each line of the queue graded: "student-NN: status verdict", in the queue's order.
grade_all() {
    xargs -P "$1" -L 1 sh -c 'name=$1; shift; verdict=$("$@"); echo "$name $?: $verdict"' grade \
        <"$WORK_DIR/queue" | sort
}
grade_all 1 >"$WORK_DIR/one-at-a-time.txt"
grade_all 10 >"$WORK_DIR/ten-at-a-time.txt"
cmp -s "$WORK_DIR/one-at-a-time.txt" "$WORK_DIR/ten-at-a-time.txt" ||
    fail "verdicts differ: $(diff "$WORK_DIR/one-at-a-time.txt" "$WORK_DIR/ten-at-a-time.txt")"
[[ $(grep -c ' 0: PASSED' "$WORK_DIR/one-at-a-time.txt") == 12 && $(wc -l <"$WORK_DIR/one-at-a-time.txt") == 30 ]] ||
    fail "verdicts: $(cat "$WORK_DIR/one-at-a-time.txt")"
echo "grading: ok"
