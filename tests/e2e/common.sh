# Shared helpers for the end-to-end tests: sourced, not run.
# Each test gets its own X display, so tests can run side by side.
# Usage in a test: source "$(dirname "$0")/common.sh"; start_display; ...
set -euo pipefail
BUILD_DIR=${1:?build dir}
SOURCE_DIR=${2:?source dir}
WORK_DIR=$(mktemp -d)
XVFB_PID=

# Text is drawn with the fonts the project installs, whatever else the machine has.
export FONTCONFIG_FILE="${BUILD_DIR}/share/nuvik/fonts.conf"

# No program under test reaches for a session bus it was not given: with
# dbus-x11 installed, Qt's accessibility bridge autolaunches a bus per display,
# and with displays coming and going under load a program's start can stall
# for the bus's 25 s timeout. The accessibility test brings a bus of its own.
if [[ "${NUVIK_TEST_SESSION_BUS:-}" != 1 ]]; then
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK_DIR/no-session-bus"
fi

# Every deadline is scaled by NUVIK_TEST_TIME_FACTOR (default 1), which the
# test command raises for slow builds and small machines.
TIME_FACTOR=${NUVIK_TEST_TIME_FACTOR:-1}
if ! [[ "$TIME_FACTOR" =~ ^[1-9][0-9]*$ ]]; then
    echo "NUVIK_TEST_TIME_FACTOR must be a whole number of 1 or more (it is \"$TIME_FACTOR\")" >&2
    exit 1
fi

# Prints SECONDS (whole or not) scaled by the time factor: the deadline of
# something that takes far less than SECONDS on a calm machine.
scaled() {
    awk -v seconds="$1" -v factor="$TIME_FACTOR" 'BEGIN { print seconds * factor }'
}

# Sends SIGNAL (a name such as TERM, or 0 to test) to the process PID. Any pid
# below 1 is refused: as root, kill -1 signals every process on the machine,
# and 0 this test's whole process group. Fails when PID is not running.
signal_pid() {
    local signal=$1 pid=$2
    if ! [[ "$pid" =~ ^[0-9]+$ ]] || ((pid < 1)); then
        echo "signal_pid: refusing to signal pid '$pid'" >&2
        return 2
    fi
    kill -s "$signal" "$pid" 2>/dev/null
}

# True while the process PID runs (a pid below 1 is refused, as by signal_pid).
is_running() {
    signal_pid 0 "$1"
}

# Waits for the child PID of this shell and returns its exit status; a pid
# below 1 is refused (a bare wait would wait for every child).
wait_pid() {
    local pid=$1
    if ! [[ "$pid" =~ ^[0-9]+$ ]] || ((pid < 1)); then
        echo "wait_pid: refusing to wait for pid '$pid'" >&2
        return 2
    fi
    wait "$pid"
}

cleanup() {
    local status=$? pid
    [[ -n "${XVFB_PID}" ]] && signal_pid TERM "${XVFB_PID}" || true
    for pid in $(jobs -p); do
        signal_pid TERM "$pid" || true
    done
    rm -rf "${WORK_DIR}"
    exit $status
}
trap cleanup EXIT

# Fails the test; shows the end of what the programs under test wrote.
fail() {
    echo "FAIL: $*" >&2
    local log
    for log in "${WORK_DIR}"/*.txt "${WORK_DIR}"/*.out "${WORK_DIR}"/*.err; do
        [[ -s "$log" ]] || continue
        echo "--- ${log##*/}:" >&2
        tail -n 15 "$log" >&2
    done
    exit 1
}

# Starts Xvfb on a free display (screen WIDTHxHEIGHT, default 1280x1024) and
# exports DISPLAY. The display number is drawn at random from a wide range
# rather than taking the lowest free one: a number another test has just
# given up may still have its dying server's socket, and a client connecting
# there is refused. -noreset: by default the server resets whenever its last
# client disconnects, and refuses connections while it does, so a program
# starting just after an xdotool or xdpyinfo call would now and then be turned
# away ("could not connect to display").
start_display() {
    local size=${1:-1280x1024} display deadline
    for _ in $(seq 20); do
        display=$((100 + RANDOM % 30000))
        [[ -e "/tmp/.X${display}-lock" ]] && continue
        Xvfb ":${display}" -screen 0 "${size}x24" -nolisten tcp -noreset 2>"${WORK_DIR}/xvfb.err" &
        XVFB_PID=$!
        deadline=$((SECONDS + $(scaled 20)))
        while ((SECONDS < deadline)) && is_running "${XVFB_PID}"; do
            if xdpyinfo -display ":${display}" >/dev/null 2>&1; then
                export DISPLAY=":${display}"
                export QT_QPA_PLATFORM=xcb
                return 0
            fi
            sleep 0.05
        done
        signal_pid TERM "${XVFB_PID}" || true
        wait_pid "${XVFB_PID}" 2>/dev/null || true
        XVFB_PID=
    done
    fail "Xvfb did not start"
}

# Waits until a window whose title matches NAME exists; prints its id.
wait_for_window() {
    local name=$1 timeout
    timeout=$(scaled "${2:-20}")
    local deadline=$((SECONDS + timeout))
    while ((SECONDS < deadline)); do
        local id
        id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1 || true)
        if [[ -n "$id" ]]; then echo "$id"; return 0; fi
        sleep 0.1
    done
    fail "no window named '$name' after ${timeout}s"
}

# Saves a PNG of the whole screen to FILE.
screenshot() {
    import -window root "$1"
}

# Prints the colour of the screen pixel X Y as #RRGGBB.
pixel_at() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-Fa-f]\{6\}' | head -1
}

# Waits for process PID, a child of this shell, to end within SECONDS (scaled)
# and stores its exit status in the variable NAME. Call it directly, not
# inside $(...): a subshell cannot collect the status of a child that ends
# while it waits.
wait_exit_into() {
    local -n status_var=$1
    local pid=$2 timeout
    timeout=$(scaled "${3:-10}")
    local deadline=$((SECONDS + timeout))
    while is_running "$pid"; do
        ((SECONDS < deadline)) || fail "process $pid still running after ${timeout}s"
        sleep 0.05
    done
    status_var=0
    wait_pid "$pid" || status_var=$?
}

# Waits until the screen pixel X Y has COLOUR (#RRGGBB); otherwise saves a
# screenshot beside the build (or to SHOT) and fails.
wait_for_pixel() {
    local x=$1 y=$2 colour=$3 seen=
    local shot=${4:-$BUILD_DIR/e2e-$(basename "$0" .sh)-failed.png}
    local deadline=$((SECONDS + $(scaled 20)))
    while ((SECONDS < deadline)); do
        seen=$(pixel_at "$x" "$y")
        [[ "${seen^^}" == "${colour^^}" ]] && return 0
        sleep 0.05
    done
    screenshot "$shot"
    fail "pixel $x,$y is $seen, not $colour"
}

# Prints the whole text of the console window WINDOW, read through its
# Select All and Copy keys and the clipboard.
console_text() {
    xdotool windowfocus --sync "$1"
    xdotool key ctrl+a ctrl+c
    sleep 0.2
    local text
    text=$(xclip -o -selection clipboard 2>/dev/null; printf x)
    printf '%s' "${text%x}"
}

# Waits up to SECONDS (default 20, scaled) until the text of console WINDOW contains TEXT.
wait_for_console() {
    local window=$1 wanted=$2 deadline=$((SECONDS + $(scaled "${3:-20}"))) text=
    while ((SECONDS < deadline)); do
        text=$(console_text "$window")
        [[ "$text" == *"$wanted"* ]] && return 0
        sleep 0.3
    done
    fail "no '$wanted' in the console: $(printf '%q' "$text")"
}

# For the failing program NAME of tests/shell/failing, whose report has a frame
# wider than the console: in the console (whose text ends with CLOSING) the
# frame starting CUT_START has its arguments cut ("...) at ") before the file
# and the line marked "// reported"; with NOCONSOLE the frame is WHOLE.
check_long_frame() {
    local name=$1 cut_start=$2 closing=$3 whole=$4
    local program="${BUILD_DIR}/tests/shell/failing-${name}" line pid console text exit_code
    line=$(grep -n '// reported$' "${SOURCE_DIR}/tests/shell/failing/${name}.cpp" | cut -d: -f1)
    "$program" >"${WORK_DIR}/${name}-terminal.txt" 2>&1 &
    pid=$!
    console=$(wait_for_window "Console Window")
    wait_for_console "$console" "$closing"
    text=$(console_text "$console")
    [[ "$text" == *$'\n  '"${cut_start}"*'...) at '*"/failing/${name}.cpp:${line}"$'\n'* ]] ||
        fail "$name: long frame not cut to the console: $(printf '%q' "$text")"
    xdotool key Return
    wait_exit_into exit_code "$pid" 10
    NOCONSOLE=1 "$program" >/dev/null 2>"${WORK_DIR}/${name}.err" || true
    grep -qF "  ${whole} at " "${WORK_DIR}/${name}.err" || fail "$name: long frame not whole with NOCONSOLE"
}

# Waits until the text of console WINDOW is exactly TEXT, or fails showing it.
wait_for_console_text() {
    local window=$1 wanted=$2 text= deadline=$((SECONDS + $(scaled 20)))
    while ((SECONDS < deadline)); do
        text=$(console_text "$window")
        [[ "$text" == "$wanted" ]] && return 0
        sleep 0.25
    done
    fail "console text was: $(printf '%q' "$text")"
}

# Drops the console's selection (ctrl+End), saves a screenshot in the work
# folder and beside the build as e2e-NAME.png, and prints how many of its
# pixels are pure red, the console's error colour.
red_pixels_on_screen() {
    local name=$1
    xdotool key ctrl+End
    sleep 0.3
    screenshot "${WORK_DIR}/${name}.png"
    cp "${WORK_DIR}/${name}.png" "${BUILD_DIR}/e2e-${name}.png" 2>/dev/null || true
    convert "${WORK_DIR}/${name}.png" txt:- | grep -ci '#FF0000' || true
}

# Presses the left button at X Y in WINDOW, drags to X2 Y2 and back, and
# releases where it pressed: no click, since the mouse moved between.
drag_away_and_back() {
    local window=$1 x=$2 y=$3 x2=$4 y2=$5
    xdotool mousemove --window "$window" "$x" "$y" mousedown 1
    sleep 0.1
    xdotool mousemove --window "$window" "$x2" "$y2"
    sleep 0.1
    xdotool mousemove --window "$window" "$x" "$y"
    sleep 0.1
    xdotool mouseup 1
}

# True when the build's programs carry line tables. A Release or MinSizeRel
# build compiles them without debug information (only the library keeps its
# line tables), so a report names a program's frame by its program ("Main()
# in shell-program") instead of its file and line.
programs_have_lines() {
    local type
    type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "${BUILD_DIR}/CMakeCache.txt")
    [[ "$type" != Release && "$type" != MinSizeRel ]]
}

# Milliseconds since the epoch, for timing what a test waits for.
now_ms() { date +%s%3N; }

# Waits up to SECONDS (default 10, scaled) until a line of FILE matches the
# extended regular expression PATTERN, or fails showing the file.
wait_for_match() {
    local file=$1 pattern=$2 deadline=$((SECONDS + $(scaled "${3:-10}")))
    until grep -q -E "$pattern" "$file" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "no line matching '$pattern' in ${file##*/}: $(cat "$file" 2>/dev/null)"
        sleep 0.05
    done
}

# Waits until the first screen pixel of COLOUR (#RRGGBB, upper case) inside
# the area GEOMETRY (WxH+X+Y) has been seen at two places, or fails: the
# thing of that colour moves.
wait_until_colour_moves() {
    local colour=$1 geometry=$2 where seen=() deadline=$((SECONDS + $(scaled 20)))
    while ((SECONDS < deadline)); do
        where=$(import -window root -crop "$geometry" -depth 8 txt:- 2>/dev/null |
            grep -m1 "$colour" | cut -d: -f1 || true)
        if [[ -n "$where" && " ${seen[*]} " != *" $where "* ]]; then
            seen+=("$where")
        fi
        ((${#seen[@]} >= 2)) && return 0
        sleep 0.1
    done
    fail "$colour was not seen moving: ${seen[*]}"
}

# Runs the failing program NAME of tests/shell/failing in the console, waits
# for CLOSING at the end of its text and calls CHECK_CONSOLE with that text
# while the console still shows it; Return must then end the program with
# STATUS. Runs it again with NOCONSOLE: it must end with STATUS and print
# PRINTED on standard output, and CHECK_ERRORS is called with its standard
# error, whole.
run_failing_in_both_modes() {
    local name=$1 status=$2 printed=$3 closing=$4 check_console=$5 check_errors=$6
    local program="${BUILD_DIR}/tests/shell/failing-${name}" pid console text err exit_status=0
    local deadline=$((10 * ${NUVIK_TEST_TIME_FACTOR:-1}))
    "$program" >"${WORK_DIR}/${name}-terminal.txt" 2>&1 &
    pid=$!
    console=$(wait_for_window "Console Window")
    wait_for_console "$console" "$closing"
    text=$(console_text "$console")
    "$check_console" "$text"
    xdotool key Return
    wait_exit_into exit_status "$pid" "$deadline"
    [[ "$exit_status" == "$status" ]] || fail "$name: console mode ended with $exit_status, not $status"

    exit_status=0
    NOCONSOLE=1 "$program" >"${WORK_DIR}/${name}.out" 2>"${WORK_DIR}/${name}.err" || exit_status=$?
    [[ "$exit_status" == "$status" ]] || fail "$name: NOCONSOLE ended with $exit_status, not $status"
    [[ "$(cat "${WORK_DIR}/${name}.out")" == "$printed" ]] || fail "$name: NOCONSOLE output"
    err=$(cat "${WORK_DIR}/${name}.err"; printf x)
    "$check_errors" "${err%x}"
}
