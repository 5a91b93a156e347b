#!/usr/bin/env bash
# Installs the library into a scratch prefix and builds examples/template
# against it with CMake; unpacks the Debian packages CPack makes and builds the
# template against them with pkg-config; runs both programs under Xvfb: each
# draws its window, and a click ends it.
source "$(dirname "$0")/common.sh"

# A library built with sanitizers needs programs built with the same ones.
sanitize=$(sed -n 's/^NUVIK_SANITIZE:STRING=//p' "$BUILD_DIR/CMakeCache.txt")
case "$sanitize" in
address) sanitize_flags="-fsanitize=address,undefined" ;;
thread) sanitize_flags="-fsanitize=thread" ;;
*) sanitize_flags="" ;;
esac
cmake_sanitize=(-DCMAKE_CXX_FLAGS="$sanitize_flags" -DCMAKE_EXE_LINKER_FLAGS="$sanitize_flags")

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
    -DCMAKE_PREFIX_PATH="$prefix" "${cmake_sanitize[@]}" >"$WORK_DIR/configure.log" 2>&1 ||
    fail "template does not configure: $(tail -20 "$WORK_DIR/configure.log")"
cmake --build "$template" >"$WORK_DIR/build.log" 2>&1 ||
    fail "template does not build: $(tail -20 "$WORK_DIR/build.log")"

# Every example builds from the installed copy as well.
examples="$WORK_DIR/examples"
mkdir -p "$examples/src"
cat >"$examples/src/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(nuvik-examples LANGUAGES CXX)
find_package(Nuvik REQUIRED)
file(GLOB sources "$SOURCE_DIR/examples/*.cpp")
foreach(source \${sources})
  get_filename_component(name \${source} NAME_WE)
  add_executable(\${name} \${source})
  target_link_libraries(\${name} PRIVATE Nuvik::main Nuvik::nuvik)
endforeach()
CMAKE
{ cmake -S "$examples/src" -B "$examples/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" "${cmake_sanitize[@]}" &&
    cmake --build "$examples/build"; } >"$WORK_DIR/examples.log" 2>&1 ||
    fail "examples do not build from the installed copy: $(tail -20 "$WORK_DIR/examples.log")"

packages="$WORK_DIR/packages"
cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$packages" >"$WORK_DIR/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -20 "$WORK_DIR/cpack.log")"
root="$WORK_DIR/root"
for deb in "$packages"/*.deb; do dpkg-deb -x "$deb" "$root"; done
dpkg-deb -f "$packages"/libnuvik-dev_*.deb Depends | grep -q qt6-base-dev ||
    fail "libnuvik-dev does not declare what programs build against"
if [[ -e "$packages"/zintu-puzzle_*.deb ]]; then
    dpkg-deb -f "$packages"/zintu-puzzle_*.deb Depends | grep -q libqt6widgets6 ||
        fail "zintu-puzzle does not declare its libraries"
    [[ -x "$root/usr/bin/zintu-puzzle" && -f "$root/usr/lib/zintu-puzzle/zintu-puzzle.txt" &&
        -f "$root/usr/share/applications/zintu-puzzle.desktop" ]] ||
        fail "zintu-puzzle package lacks its program, puzzle or menu entry"
fi

pc_dir=$(dirname "$(find "$root" -name nuvik.pc | head -1)")
PKG_CONFIG_PATH="$pc_dir" c++ $sanitize_flags "$SOURCE_DIR/examples/template/hello.cpp" \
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
    wait_exit_into status "$pid" 10
    [[ "$status" == 0 ]] || fail "$program ended with status $status: $(cat "$out" "$out.err")"
    [[ "$(cat "$out")" == $'Hello from Nuvik!\nGoodbye.' ]] || fail "unexpected output: $(cat "$out")"
}
run_and_click "$template/hello"
run_and_click "$WORK_DIR/hello-pc"
echo "template builds against the installed library and runs"
