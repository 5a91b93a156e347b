#!/usr/bin/env bash
# lifetime-early-window: a GWindow made at namespace scope, as an object and
# through a pointer, shows what Main draws on it as a window made in Main
# would, in the console, without it and headless; drawing on it or starting
# a timer while global objects are made is a one-line error with status 1.
source "$(dirname "$0")/common.sh"
start_display
factor=${NUVIK_TEST_TIME_FACTOR:-1}
programs="$BUILD_DIR/tests/lifetime"
shown=$'window 300x200\nclicked'

# Waits for the red box Main draws at 20, 20 in the window named "Early
# window", then clicks in the window; prints the window's id.
see_box_and_click() {
    local win
    win=$(wait_for_window "Early window" $((20 * factor)))
    eval "$(xdotool getwindowgeometry --shell "$win")"
    wait_for_pixel $((X + 60)) $((Y + 40)) "#FF0000" >&2
    [[ "$(pixel_at $((X + 200)) $((Y + 150)))" == "#FFFFFF" ]] || fail "not white beside the box"
    xdotool mousemove --window "$win" 150 100 click 1
}

for kind in object pointer; do
    app="$programs/early-window-$kind"
    [[ -x "$app" ]] || fail "missing $app"

    NOCONSOLE=1 "$app" >"$WORK_DIR/$kind-noconsole.out" 2>"$WORK_DIR/$kind-noconsole.err" &
    pid=$!
    see_box_and_click
    wait_exit_into status "$pid" $((10 * factor))
    [[ "$status" == 0 ]] || fail "$kind without console: status $status"
    [[ "$(cat "$WORK_DIR/$kind-noconsole.out")" == "$shown" ]] || fail "$kind without console: output"

    "$app" >"$WORK_DIR/$kind-console.txt" 2>&1 &
    pid=$!
    console=$(wait_for_window "Console Window" $((20 * factor)))
    see_box_and_click
    wait_for_console_text "$console" "$shown"$'\n\n\n[Program finished -- Hit RETURN to exit] '
    xdotool key Return
    wait_exit_into status "$pid" $((10 * factor))
    [[ "$status" == 0 ]] || fail "$kind in the console: status $status"

    # Headless, as graders run (no display), the click comes at once; the
    # picture saved shows the box.
    picture="$WORK_DIR/$kind.png"
    env -u DISPLAY -u QT_QPA_PLATFORM NUVIK_HEADLESS=1 EARLY_WINDOW_PICTURE="$picture" "$app" >"$WORK_DIR/$kind-headless.out" \
        2>"$WORK_DIR/$kind-headless.err" || fail "$kind headless: status $?"
    [[ "$(cat "$WORK_DIR/$kind-headless.out")" == "$shown" ]] || fail "$kind headless: output"
    colour() { convert "$picture" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1; }
    [[ "$(colour 60 40)" == "#FF0000" && "$(colour 200 150)" == "#FFFFFF" ]] ||
        fail "$kind headless: the saved picture does not show the box"
done

# The library used while global objects are made: one line, status 1, in every mode.
for kind in draw timer; do
    for mode in "NOCONSOLE=1" "-u DISPLAY NUVIK_HEADLESS=1" "NUVIK_UNUSED=1"; do
        status=0
        # shellcheck disable=SC2086 # the mode is options and a setting
        env $mode timeout $((20 * factor)) "$programs/early-window-$kind" \
            >"$WORK_DIR/early.out" 2>"$WORK_DIR/early.err" || status=$?
        [[ "$status" == 1 ]] || fail "$kind before main ($mode): status $status"
        [[ $(wc -l <"$WORK_DIR/early.err") == 1 ]] && grep -q '^Error: .* use them in Main\|^Error: .* draw in Main' "$WORK_DIR/early.err" ||
            fail "$kind before main ($mode): $(cat "$WORK_DIR/early.err")"
        [[ ! -s "$WORK_DIR/early.out" ]] || fail "$kind before main ($mode): Main ran"
    done
done
echo "lifetime-early-window: ok"
