# headless-runs: programs run as a grader runs them, with no X server or
# Wayland compositor in the environment at all (NUVIK_HEADLESS=1): a drawing
# saved and compared with the buffer, getPixel, a timer-driven animation at
# pause scales 0 and 1, the puzzle program's output, replayed random numbers,
# the output of a run its time limit ends, reports in a file of both streams,
# a save into a folder that cannot be written, and settings that are mistyped.
source "$(dirname "$0")/common.sh"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM NOCONSOLE
export NUVIK_HEADLESS=1

program="$BUILD_DIR/tests/graphics/headless-program"
puzzle="$BUILD_DIR/zintu-puzzle/zintu-puzzle"
data="$SOURCE_DIR/tests/puzzle/data"
[[ -x "$program" && -x "$puzzle" ]] || fail "missing $program or $puzzle"

# Runs COMMAND... in the folder NAME under the work folder with the settings
# given before it (VAR=VALUE ...); leaves its output in NAME.out and NAME.err
# there, its status in $status and its time in $elapsed (milliseconds).
run_in() {
    local name=$1
    shift
    mkdir -p "$WORK_DIR/$name/images"
    cp "$SOURCE_DIR/examples/assets/images/nuvik-badge.png" "$WORK_DIR/$name/images/"
    local start
    start=$(now_ms)
    status=0
    (cd "$WORK_DIR/$name" && timeout 60 env "$@" >"$WORK_DIR/$name.out" 2>"$WORK_DIR/$name.err") ||
        status=$?
    elapsed=$(($(now_ms) - start))
}

# NAME STATUS EXPECTED ERROR SETTINGS... COMMAND...: the run ends with STATUS,
# prints EXPECTED on standard output, and nothing on standard error (or, when
# ERROR is not empty, a first line that is ERROR).
expect_run() {
    local name=$1 expected_status=$2 expected=$3 expected_error=$4
    shift 4
    run_in "$name" "$@"
    [[ "$status" == "$expected_status" ]] || fail "$name: status $status"
    [[ "$(cat "$WORK_DIR/$name.out"; printf x)" == "${expected}x" ]] ||
        fail "$name: output $(printf '%q' "$(cat "$WORK_DIR/$name.out")")"
    [[ "$(head -n 1 "$WORK_DIR/$name.err")" == "$expected_error" ]] &&
        [[ -n "$expected_error" || ! -s "$WORK_DIR/$name.err" ]] ||
        fail "$name: errors $(printf '%q' "$(cat "$WORK_DIR/$name.err")")"
}

# The programs' checks, one a row: name, status, standard output, first error line, run.
pixels=$'red #FF0000\n#123456 #123456\norange #FFC800\nblack #000000\nbackground #FFFFFF\n'
expect_run drawing 0 $'saved 200 by 120, held 200 by 120\ndiffering 0, painted many\n' "" \
    NUVIK_TEST_MAIN=drawing "$program"
expect_run pixels 0 "$pixels" "" NUVIK_TEST_MAIN=pixels "$program"
expect_run click 0 $'clicked\n' "" NUVIK_TEST_MAIN=click "$program"
expect_run seeded 0 "$(NUVIK_TEST_MAIN=seeded "$program")"$'\n' "" \
    NUVIK_SEED=42 NUVIK_TEST_MAIN=random "$program"
[[ "$(cat "$WORK_DIR/drawing/drawing.png" | head -c 4 | tail -c 3)" == PNG ]] ||
    fail "drawing.png is not a PNG file"

# A run the time limit ends keeps what it printed, the unfinished line too,
# and dies by the limit's signal.
expect_run key 124 $'Press a key\nhalf a line' "" timeout 1 env NUVIK_TEST_MAIN=key "$program"
expect_run key-kept 143 $'Press a key\nhalf a line' "" \
    timeout --preserve-status 1 env NUVIK_TEST_MAIN=key "$program"
# Also while the program prints without end: every line it had put in the
# buffer (and then noted on standard error) reaches the file.
for run in 1 2 3 4 5 6; do
    run_in endless timeout 0.3 env NUVIK_TEST_MAIN=endless "$program"
    printed=$(grep -c '' "$WORK_DIR/endless.out")
    noted=$(tail -n 2 "$WORK_DIR/endless.err" | head -n 1)
    ((status == 124 && printed > noted)) ||
        fail "endless: status $status, $printed lines out, line $noted noted"
done

# Both streams in one file, as a grader keeps them: a report after half a
# line (flushed, or still in the buffer at a crash) starts a line of its own.
# A sanitizer build leaves crashes to the sanitizer's own report.
sanitize=$(sed -n 's/^NUVIK_SANITIZE:STRING=//p' "$BUILD_DIR/CMakeCache.txt")
joined=("error-half-line|1|The average is |Error: Selection index out of range")
[[ -z "$sanitize" ]] && joined+=("division-by-zero|136|The average is |Error: the program crashed: ")
for row in "${joined[@]}"; do
    IFS='|' read -r name expected_status half report <<<"$row"
    status=0
    (cd "$WORK_DIR" && ulimit -c 0 && "$BUILD_DIR/tests/shell/failing-$name" >"$name.all" 2>&1) ||
        status=$?
    [[ "$status" == "$expected_status" ]] || fail "$name: status $status"
    grep -qx "$half" "$WORK_DIR/$name.all" && grep -q "^$report" "$WORK_DIR/$name.all" ||
        fail "$name: $(printf '%q' "$(cat "$WORK_DIR/$name.all")")"
done

# Sounds play silently for their length, with nothing said about a device.
mkdir -p "$WORK_DIR/sounds"
cp -r "$BUILD_DIR/examples/Sounds" "$WORK_DIR/sounds/"
expect_run sounds 0 $'Playing a beep...\n...and then a hum.\nBoth sounds have played.\n' "" \
    "$BUILD_DIR/examples/example-two-sounds"

# The seed replays a run: the same numbers as setRandomSeed(42), and others without it.
run_in unseeded NUVIK_TEST_MAIN=random "$program"
[[ "$(cat "$WORK_DIR/unseeded.out")" != "$(cat "$WORK_DIR/seeded.out")" ]] ||
    fail "the numbers without a seed are the seeded ones"

# A folder the program may not write into: the error names the file and why.
mkdir -m 555 "$WORK_DIR/read-only"
chmod 755 "$WORK_DIR"
expect_run unwritable 1 "" \
    "Error: saveWindowImage: Cannot write $WORK_DIR/read-only/picture.png (Permission denied)" \
    NUVIK_TEST_MAIN=unwritable NUVIK_TEST_OUT="$WORK_DIR/read-only" \
    setpriv --reuid=65534 --regid=65534 --clear-groups "$program"
[[ -z "$(ls "$WORK_DIR/read-only")" ]] || fail "unwritable: left $(ls "$WORK_DIR/read-only")"

# A timer-driven animation: the same ten frames at scale 0 as at 1 (ten ticks
# 40 ms apart take 0.4 s or more at scale 1). How much faster scale 0 runs is
# left to the puzzle's long animation below, where start-up and saving the
# frames (slow under the sanitizers) cannot hide it.
expect_run frames-1 0 $'10 frames\n' "" NUVIK_TEST_MAIN=frames "$program"
slow=$elapsed
expect_run frames-0 0 $'10 frames\n' "" NUVIK_PAUSE_SCALE=0 NUVIK_TEST_MAIN=frames "$program"
fast=$elapsed
((slow >= 400)) || fail "frames: ${slow} ms at scale 1, shorter than its pauses"
for frame in "$WORK_DIR"/frames-1/frame-*.png; do
    cmp -s "$frame" "$WORK_DIR/frames-0/${frame##*/}" || fail "frames: ${frame##*/} differs"
done
[[ $(ls "$WORK_DIR"/frames-0/frame-*.png | wc -l) == 10 ]] || fail "frames: not ten files"
echo "frames: ${slow} ms at scale 1, ${fast} ms at scale 0"

# The puzzle program prints what a run under a display prints after its click:
# the shipped 27-second animation, one without a walk, and the same run at
# scales 0 and 0.05 byte for byte.
word=" I II III IV V VI VII VIII IX X XI XII XIII XIV XV XVI XVII XVIII XIX XX XXI XXII XXIII XXIV XXV XXVI XXVII XXVIII XXIX XXX XXXI XXXII XXXIII XXXIV XXXV XXXVI XXXVII XXXVIII XXXIX XL "
opening=$'Welcome to the Zintu puzzle solver.\nClick the mouse anywhere to begin!'
expect_run puzzle 0 "${opening}"$'\nA solution was found.  Watch!\n\n'"${word}"$'\n' "" \
    NUVIK_PAUSE_SCALE=0 "$puzzle" "$BUILD_DIR/zintu-puzzle/zintu-puzzle.txt"
# Its pauses add up to 27 s: at scale 0 it takes a small part of that.
((elapsed < 9000)) || fail "puzzle: ${elapsed} ms at scale 0"
echo "puzzle: ${elapsed} ms at scale 0"
expect_run no-walk 0 "${opening}"$'\nNo solution could be found.\n' "" \
    NUVIK_PAUSE_SCALE=0 "$puzzle" "$data/row-cut-40.txt"
expect_run walk-0.05 0 "$(cat "$WORK_DIR/puzzle.out")"$'\n' "" \
    NUVIK_PAUSE_SCALE=0.05 "$puzzle" "$data/walk-10.txt"

# The drawing grader on the saved-drawing example, under its former name too:
# its own picture passes, one pixel changed fails, and a program that saves
# nothing fails. (tests/e2e/grading.sh grades the other endings.)
grade="$SOURCE_DIR/tools/grading/nuvik-grade-drawing"
example="$BUILD_DIR/examples/example-saved-drawing"
run_in reference NUVIK_PAUSE_SCALE=0 "$example"
[[ "$(cat "$WORK_DIR/reference.out")" == "Saved flag.png; its pixel at (10, 10) is #0055A4." ]] ||
    fail "saved-drawing: $(cat "$WORK_DIR/reference.out" "$WORK_DIR/reference.err")"
cp "$WORK_DIR/reference/flag.png" "$WORK_DIR/flag.png"
convert "$WORK_DIR/flag.png" -fill red -draw "point 150,100" "$WORK_DIR/changed.png"
for row in "flag.png|0|PASSED: 0 pixels differ from the reference|$grade" \
    "flag.png|0|PASSED: 0 pixels differ from the reference|$SOURCE_DIR/scripts/grade-drawing.sh" \
    "changed.png|1|FAILED: 1 pixel differs from the reference (marked in diff.png)|$grade"; do
    IFS='|' read -r picture expected_status verdict grader <<<"$row"
    status=0
    verdict_seen=$("$grader" -k "$WORK_DIR/kept" "$example" flag.png "$WORK_DIR/$picture") ||
        status=$?
    [[ "$status" == "$expected_status" && "$verdict_seen" == "$verdict" ]] ||
        fail "grading against $picture: $status $verdict_seen"
done
[[ -f "$WORK_DIR/kept/diff.png" && -f "$WORK_DIR/kept/flag.png" &&
    "$(cat "$WORK_DIR/kept/output.txt")" == "Saved flag.png; its pixel at (10, 10) is #0055A4." ]] ||
    fail "the grader kept $(ls "$WORK_DIR/kept")"
status=0
verdict_seen=$(NUVIK_TEST_MAIN=random "$grade" "$program" flag.png "$WORK_DIR/flag.png") ||
    status=$?
[[ "$status" == 1 && "$verdict_seen" == "FAILED: the program saved no flag.png" ]] ||
    fail "grading a program that saves nothing: $status $verdict_seen"
# A crash before the save: the verdict says where, and nothing else is printed.
if [[ -z "$sanitize" ]]; then
    status=0
    verdict_seen=$("$grade" "$BUILD_DIR/tests/shell/failing-null-dereference" flag.png \
        "$WORK_DIR/flag.png" 2>"$WORK_DIR/grade.err") || status=$?
    line=$(grep -n '// reported$' "$SOURCE_DIR/tests/shell/failing/null-dereference.cpp" | cut -d: -f1)
    crashed="crashed: Segmentation fault (SIGSEGV), in secondValue(Node const*) at"
    [[ "$status" == 1 && ! -s "$WORK_DIR/grade.err" &&
        "$verdict_seen" == "FAILED: the program saved no flag.png, and $crashed "*"/null-dereference.cpp:$line" ]] ||
        fail "grading a program that crashes: $status $verdict_seen $(cat "$WORK_DIR/grade.err")"
fi
rm -rf "$BUILD_DIR"/tests/graphics/headless-program.grading "$BUILD_DIR"/tests/shell/failing-null-dereference.grading

# A mistyped setting ends the run before it starts, in one line.
for row in "NUVIK_PAUSE_SCALE=-1|NUVIK_PAUSE_SCALE must be a number of 0 or more, such as 0 or 0.1 (it is \"-1\")" \
    "NUVIK_PAUSE_SCALE=fast|NUVIK_PAUSE_SCALE must be a number of 0 or more, such as 0 or 0.1 (it is \"fast\")" \
    "NUVIK_SEED=12x|NUVIK_SEED must be a whole number from -2147483648 to 2147483647 (it is \"12x\")" \
    "NUVIK_SEED=2147483648|NUVIK_SEED must be a whole number from -2147483648 to 2147483647 (it is \"2147483648\")" \
    "NUVIK_HEADLESS=yes|NUVIK_HEADLESS must be 1 or 0 (it is \"yes\")"; do
    expect_run bad-setting 1 "" "Error: ${row#*|}" "${row%%|*}" NUVIK_TEST_MAIN=pixels "$program"
    [[ $(wc -l <"$WORK_DIR/bad-setting.err") == 1 ]] || fail "${row%%|*}: more than one line"
done
echo "headless-runs: ok"
