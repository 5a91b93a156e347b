#!/usr/bin/env bash
# Installs the library into a scratch prefix, builds examples/template against
# it with CMake and with pkg-config, and runs the program under Xvfb: it
# draws its window, a click ends it.
source "$(dirname "$0")/common.sh"

prefix="$WORK_DIR/prefix"
cmake --install "$BUILD_DIR" --prefix "$prefix" >"$WORK_DIR/install.log" ||
    fail "install failed: $(tail -5 "$WORK_DIR/install.log")"
[[ -f "$prefix/include/nuvik/gwindow.h" && -f "$prefix/include/nuvik/private/vectorimpl.h" ]] ||
    fail "public headers or their template bodies are missing"
for private_only in guithread.h shell.h soundbackend.h; do
    [[ ! -e "$prefix/include/nuvik/private/$private_only" ]] || fail "$private_only was installed"
done

template="$WORK_DIR/template"
cmake -S "$SOURCE_DIR/examples/template" -B "$template" -G Ninja \
    -DCMAKE_PREFIX_PATH="$prefix" >"$WORK_DIR/configure.log" 2>&1 ||
    fail "template does not configure: $(tail -20 "$WORK_DIR/configure.log")"
cmake --build "$template" >"$WORK_DIR/build.log" 2>&1 ||
    fail "template does not build: $(tail -20 "$WORK_DIR/build.log")"

pc_dir=$(dirname "$(find "$prefix" -name nuvik.pc | head -1)")
PKG_CONFIG_PATH="$pc_dir" c++ "$SOURCE_DIR/examples/template/hello.cpp" \
    $(PKG_CONFIG_PATH="$pc_dir" pkg-config --cflags --libs nuvik-main) -o "$WORK_DIR/hello-pc" \
    >"$WORK_DIR/pc.log" 2>&1 || fail "pkg-config build fails: $(tail -20 "$WORK_DIR/pc.log")"

start_display
run_and_click() {
    local program=$1 out="$WORK_DIR/$(basename "$1").out"
    NOCONSOLE=1 "$program" >"$out" 2>"$out.err" &
    local pid=$!
    local window
    window=$(wait_for_window "Hello Nuvik")
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # The drawing reaches the screen when the program starts to wait for the click.
    local colour=
    for _ in $(seq 100); do
        colour=$(pixel_at $((X + 200)) $((Y + 140)))
        [[ "$colour" == "#0000FF" ]] && break
        sleep 0.05
    done
    [[ "$colour" == "#0000FF" ]] || { screenshot "$WORK_DIR/fail.png"; fail "no blue disc: $colour"; }
    xdotool mousemove --window "$window" 200 140 click 1
    local status
    status=$(wait_exit "$pid" 10)
    [[ "$status" == 0 ]] || fail "$program ended with status $status: $(cat "$out" "$out.err")"
    [[ "$(cat "$out")" == $'Hello from Nuvik!\nGoodbye.' ]] || fail "unexpected output: $(cat "$out")"
}
run_and_click "$template/hello"
run_and_click "$WORK_DIR/hello-pc"
echo "template builds against the installed library and runs"
