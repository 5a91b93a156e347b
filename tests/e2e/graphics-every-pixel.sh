# Every pixel drawn reaches the real X screen: the drawing sequences that once
# left pixels behind, then a few seeded random ones, each flush's window read
# back from the screen and compared with the buffer the program wrote, at device
# pixel ratios 1 and 2. Screenshots stay in the build tree for inspection.
source "$(dirname "$0")/common.sh"
program="$BUILD_DIR/tests/graphics/drawing-e2e-program"
shots="$BUILD_DIR/tests/graphics"
[[ -x "$program" ]] || fail "missing $program"
command -v compare >/dev/null || fail "ImageMagick's compare is missing"
start_display

# Runs the program at ratio RATIO over SEEDS and checks every flush; SHOT is
# the screenshot kept of the last one.
check_every_flush() {
    local ratio=$1 shot=$2
    shift 2
    local width=$((340 * ratio)) height=$((180 * ratio)) top=$((60 * ratio))
    local run="$WORK_DIR/ratio$ratio"
    mkdir -p "$run"
    rm -f "$WORK_DIR/commands" "$WORK_DIR/answers"
    mkfifo "$WORK_DIR/commands" "$WORK_DIR/answers"
    (cd "$run" && QT_SCALE_FACTOR=$ratio exec "$program" "$run" 60 "$@" \
        <"$WORK_DIR/commands" >"$WORK_DIR/answers" 2>"$WORK_DIR/program.err") &
    local pid=$!
    exec 3>"$WORK_DIR/commands" 4<"$WORK_DIR/answers"
    local line flushes=0
    while read -r -t "$(scaled 30)" line <&4; do
        [[ "$line" == done ]] && break
        [[ "$line" == flushed* ]] || fail "unexpected answer '$line'"
        flushes=$((flushes + 1))
        # The flush has run; the screen shows it once the X server has the paint.
        local differing= deadline=$((SECONDS + $(scaled 10)))
        while ((SECONDS < deadline)); do
            import -window root -crop "${width}x${height}+0+${top}" +repage "$run/screen.png"
            differing=$(compare -metric AE "$run/screen.png" "$run/expected.png" null: 2>&1 || true)
            [[ "$differing" == 0 ]] && break
            sleep 0.05
        done
        if [[ "$differing" != 0 ]]; then
            cp "$run/screen.png" "$BUILD_DIR/e2e-graphics-every-pixel-screen.png"
            cp "$run/expected.png" "$BUILD_DIR/e2e-graphics-every-pixel-expected.png"
            fail "ratio $ratio, flush $flushes: $differing screen pixels differ from the buffer after
$(cat "$run/steps.txt")"
        fi
        echo next >&3
    done
    [[ "$line" == done ]] || fail "the program stopped after $flushes flushes: $(cat "$WORK_DIR/program.err")"
    cp "$run/screen.png" "$shot"
    echo next >&3
    local status
    wait_exit_into status "$pid" 10
    [[ "$status" == 0 ]] || fail "the program ended with status $status"
    exec 3>&- 4<&-
    echo "ratio $ratio: $flushes flushes, each shown whole"
}

check_every_flush 1 "$shots/e2e-every-pixel.png" 1 2 3
check_every_flush 2 "$shots/e2e-every-pixel-hidpi.png" 4
echo "every pixel end to end: ok"
