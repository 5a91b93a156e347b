# Scripted input and the pointer's position. Headless, with no display at
# all: a script's steps land in the same frames at every pause scale, a
# malformed line ends the run before the program starts, and a run with a
# display refuses a script. Under Xvfb with real input: a paddle follows
# getMouseX() as xdotool moves the pointer.
source "$(dirname "$0")/common.sh"
program="$BUILD_DIR/tests/events/scripted-program"
[[ -x "$program" ]] || fail "missing $program"

headless() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u NOCONSOLE NUVIK_HEADLESS=1 "$@"
}
cd "$WORK_DIR"
printf '250 mouse move 10 20\n520 mouse click 30 40 # a click\n521 key type RETURN\n' >timeline.txt
for scale in 0 0.5; do
    headless NUVIK_PAUSE_SCALE=$scale NUVIK_INPUT=timeline.txt NUVIK_TEST_MAIN=timeline "$program" \
        >"timeline-$scale.out" 2>"timeline-$scale.err" || fail "timeline at $scale: status $?"
done
cmp -s timeline-0.out timeline-0.5.out || fail "the timeline differs: $(diff timeline-0.out timeline-0.5.out)"
[[ "$(sed -n '2,3p;6p' timeline-0.out)" == "frame 2: pointer (-1, -1)
frame 3: GMouseEvent:MOUSE_MOVED(10, 20) pointer (10, 20)
frame 6: GMouseEvent:MOUSE_PRESSED(30, 40) GMouseEvent:MOUSE_RELEASED(30, 40) GMouseEvent:MOUSE_CLICKED(30, 40) GKeyEvent:KEY_PRESSED('\\0') GKeyEvent:KEY_TYPED('\\0') GKeyEvent:KEY_RELEASED('\\0') pointer (30, 40)" ]] ||
    fail "timeline: $(cat timeline-0.out)"
[[ ! -s timeline-0.err ]] || fail "timeline: $(cat timeline-0.err)"

# A malformed line: one line naming the file and the line, nothing printed by the program.
printf '0 mouse move 1 1\n\n100 key tpye a\n' >typo.txt
status=0
headless NUVIK_INPUT=typo.txt NUVIK_TEST_MAIN=timeline "$program" >typo.out 2>typo.err || status=$?
[[ "$status" == 1 && ! -s typo.out && "$(cat typo.err)" == 'Error: NUVIK_INPUT: typo.txt:3: a key can press, release or type, not "tpye", in "100 key tpye a"' ]] ||
    fail "typo: status $status: $(cat typo.out typo.err)"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY NOCONSOLE=1 NUVIK_INPUT=timeline.txt NUVIK_TEST_MAIN=timeline \
    "$program" >shown.out 2>shown.err || status=$?
[[ "$status" == 1 && "$(cat shown.err)" == "Error: NUVIK_INPUT is read in headless runs only: set NUVIK_HEADLESS=1 and leave the display out (env -u DISPLAY -u WAYLAND_DISPLAY)" ]] ||
    fail "a script with a display: status $status: $(cat shown.out shown.err)"

# The paddle under the pointer: the window's client area starts at (0, 60)
# on this display, and the paddle's row is 170-190 in it.
start_display
NOCONSOLE=1 NUVIK_TEST_MAIN=follow "$program" >follow.out 2>&1 &
pid=$!
win=$(wait_for_window "Paddle")
row=$((60 + 180))
for x in 100 250 40; do
    xdotool mousemove --window "$win" "$x" 50
    wait_for_pixel "$x" "$row" "#0000FF"
done
[[ "$(pixel_at 250 "$row")" == "#FFFFFF" ]] || fail "the paddle stayed at 250"
screenshot "$BUILD_DIR/e2e-events-paddle-follows.png"
kill "$pid"
echo "events-scripted-input: ok"
