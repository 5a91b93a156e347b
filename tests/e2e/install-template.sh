#!/usr/bin/env bash
# Installs the library into a scratch prefix and builds examples/template
# against it with CMake, with nothing but Nuvik's include folder, its media
# copied beside the executable; builds a
# program that includes glibc's <error.h> beside Nuvik's headers, and one
# linked with the console stubs; unpacks the Debian packages CPack makes,
# checks what each holds, and builds the template against them with
# pkg-config; checks the packages with lintian and the AppStream metainfo
# with appstreamcli where they are installed, failing on any error or
# warning; runs both templates under Xvfb: each draws its window, and a
# click ends it; a program on the template opens a data file kept beside its
# source by name, with the console and without; runs the packaged puzzle program from another folder: it
# finds its installed puzzle, and both its windows carry its icon.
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
[[ -x "$prefix/games/zintu-solve" && -x "$prefix/games/zintu-puzzle" ]] ||
    fail "the puzzle programs are not installed in games"
[[ -n "$(find "$prefix/lib" -name 'console-stubs*.o')" ]] || fail "console-stubs objects are not installed"
# The reference is built and installed wherever Doxygen is.
if grep -q '^DOXYGEN_EXECUTABLE:FILEPATH=/' "$BUILD_DIR/CMakeCache.txt"; then
    [[ -f "$prefix/share/doc/libnuvik-dev/html/index.html" ]] || fail "the HTML reference is not installed"
fi

# A copy of the template, as a learner makes it, with media beside its source.
template_source="$WORK_DIR/template-source"
cp -r "$SOURCE_DIR/examples/template" "$template_source"
mkdir -p "$template_source/images" "$template_source/Sounds/effects"
echo image >"$template_source/images/ball.png"
echo sound >"$template_source/Sounds/effects/a beep.wav"
echo "a damp cellar" >"$template_source/room.txt"
template="$WORK_DIR/template"
cmake -S "$template_source" -B "$template" -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DCMAKE_PREFIX_PATH="$prefix" "${cmake_sanitize[@]}" >"$WORK_DIR/configure.log" 2>&1 ||
    fail "template does not configure: $(tail -20 "$WORK_DIR/configure.log")"
cmake --build "$template" >"$WORK_DIR/build.log" 2>&1 ||
    fail "template does not build: $(tail -20 "$WORK_DIR/build.log")"
# Its build copies images/, Pictures/ and Sounds/ beside the executable, and picks up
# files and folders added later.
[[ -f "$template/images/ball.png" && -f "$template/Sounds/effects/a beep.wav" ]] ||
    fail "the template's build does not copy its media: $(find "$template" -maxdepth 3 -name '*.png' -o -name '*.wav')"
mkdir "$template_source/Pictures"
echo later >"$template_source/Pictures/later.pict"
echo changed >"$template_source/images/ball.png"
cmake --build "$template" >"$WORK_DIR/build.log" 2>&1 ||
    fail "template does not build again: $(tail -20 "$WORK_DIR/build.log")"
[[ -f "$template/Pictures/later.pict" && "$(cat "$template/images/ball.png")" == changed ]] ||
    fail "the template's build misses media added or changed after the first"
# Every data file beside the source is copied too, and nothing else of the source folder.
[[ -f "$template/room.txt" ]] || fail "the template's build does not copy a data file beside its source"
for source_only in hello.cpp CMakeLists.txt README.md; do
    [[ "$(cmp -s "$template_source/$source_only" "$template/$source_only" && echo same)" != same ]] ||
        fail "the template's build copies $source_only"
done

# Its test runs the program headless: it passes with no display at all.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ctest --test-dir "$template" \
    --output-on-failure >"$WORK_DIR/template-ctest.log" 2>&1 ||
    fail "the template's test: $(tail -20 "$WORK_DIR/template-ctest.log")"
# A program built against the installed copy opens the installed platform
# module, found by the run path its link was given, whichever prefix the
# library was installed to (a sanitizer build links the platform in instead).
if [[ -z "$sanitize" ]]; then
    opened=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM NUVIK_HEADLESS=1 NUVIK_PAUSE_SCALE=0 \
        LD_DEBUG=libs "$template/hello" 2>&1 >/dev/null | grep -o "calling init: [^ ]*libnuvik-platform.so" | sort -u)
    [[ "$opened" == "calling init: $prefix/"*"/nuvik/libnuvik-platform.so" ]] ||
        fail "the template's program opened the platform module from: ${opened:-nowhere}"
fi

# The template compiles with Nuvik's include folder alone: the installed
# package brings neither Qt's nor GLib's folders, defines or -fPIC.
compile=$(grep -o '"command": "[^"]*hello.cpp[^"]*"' "$template/compile_commands.json")
for leak in qt6 Qt6 glib gstreamer -DQT_ -fPIC; do
    [[ "$compile" != *"$leak"* ]] || fail "the template compiles with $leak: $compile"
done
folders=$(grep -oE -- '-(I|isystem|iquote) ?[^ ]+' <<<"$compile" | sed -E 's/^-(I|isystem|iquote) ?//')
[[ -n "$folders" ]] || fail "the template compiles without Nuvik's include folder: $compile"
while read -r folder; do
    [[ "$folder" == "$prefix/include" || "$folder" == "$prefix/include/nuvik" ]] ||
        fail "the template compiles with $folder: $compile"
done <<<"$folders"

# A program may include the system's <error.h> beside Nuvik's headers, in
# both spellings, and call glibc's error(); and it may link the console stubs
# beside the library, which then supplies everything else.
consumer="$WORK_DIR/consumer"
mkdir -p "$consumer/src"
cat >"$consumer/src/system-headers.cpp" <<'CPP'
#include <error.h>

#include <iostream>

#include "gwindow.h"
#include <nuvik/strlib.h>

int Main() {
    error(0, 0, "%s", "glibc's error");
    std::cout << integerToString(42) << std::endl;
    return 0;
}
CPP
cat >"$consumer/src/with-stubs.cpp" <<'CPP'
#include <iostream>

#include "console.h"

int Main() {
    setConsoleSize(300, 200);
    setConsoleFont("Monaco-30");
    std::cout << "stubs linked" << std::endl;
    return 0;
}
CPP
# Main may take the command line; a program without Main says so as it runs,
# and one with a main of its own does not link.
cat >"$consumer/src/with-arguments.cpp" <<'CPP'
#include <iostream>

int Main(int argc, char** argv) {
    std::cout << argc << " " << argv[1] << std::endl;
    return 0;
}
CPP
echo 'int helper() { return 1; }' >"$consumer/src/no-main.cpp"
cat >"$consumer/src/own-main.cpp" <<'CPP'
#include "gwindow.h"

int main() {
    GWindow window(100, 100);
    return 0;
}
CPP
cat >"$consumer/src/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(nuvik-consumer LANGUAGES CXX)
find_package(Nuvik REQUIRED)
add_executable(system-headers system-headers.cpp)
target_link_libraries(system-headers PRIVATE Nuvik::main Nuvik::nuvik)
add_executable(with-stubs with-stubs.cpp)
target_link_libraries(with-stubs PRIVATE Nuvik::console-stubs Nuvik::main Nuvik::nuvik)
foreach(program with-arguments no-main)
  add_executable(${program} ${program}.cpp)
  target_link_libraries(${program} PRIVATE Nuvik::main Nuvik::nuvik)
endforeach()
add_executable(own-main EXCLUDE_FROM_ALL own-main.cpp)
target_link_libraries(own-main PRIVATE Nuvik::main Nuvik::nuvik)
CMAKE
{ cmake -S "$consumer/src" -B "$consumer/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" "${cmake_sanitize[@]}" &&
    cmake --build "$consumer/build"; } >"$WORK_DIR/consumer.log" 2>&1 ||
    fail "a program using <error.h> or the console stubs does not build: $(tail -20 "$WORK_DIR/consumer.log")"
# Runs PROGRAM without console or display; its output must be EXPECTED.
expect_output() {
    local program=$1 expected=$2 out
    out=$(NOCONSOLE=1 QT_QPA_PLATFORM=offscreen "$program" 2>&1) ||
        fail "$program failed: $out"
    [[ "$out" == "$expected" ]] || fail "$program wrote: $out"
}
expect_output "$consumer/build/system-headers" "$consumer/build/system-headers: glibc's error"$'\n42'
expect_output "$consumer/build/with-stubs" "stubs linked"
out=$(NOCONSOLE=1 QT_QPA_PLATFORM=offscreen "$consumer/build/with-arguments" first second 2>&1) ||
    fail "Main(int, char**) failed: $out"
[[ "$out" == "3 first" ]] || fail "Main(int, char**) wrote: $out"
status=0
out=$(NOCONSOLE=1 QT_QPA_PLATFORM=offscreen "$consumer/build/no-main" 2>&1) || status=$?
[[ "$status" == 1 && "$out" == "Error: the program has no Main: write int Main() { ... }"* ]] ||
    fail "a program without Main: status $status: $out"
! cmake --build "$consumer/build" --target own-main >"$WORK_DIR/own-main.log" 2>&1 ||
    fail "a program with a main of its own linked"
grep -q "multiple definition of .main'" "$WORK_DIR/own-main.log" ||
    fail "a program with a main of its own: $(tail -5 "$WORK_DIR/own-main.log")"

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
[[ -n "$(find "$root/usr/lib" -name 'console-stubs*.o')" ]] || fail "libnuvik-dev lacks the console stubs"
zintu_deb=$(compgen -G "$packages/zintu-puzzle_*.deb") || fail "no zintu-puzzle package: $(ls "$packages")"
dpkg-deb -f "$zintu_deb" Depends | grep -q libqt6widgets6 ||
    fail "zintu-puzzle does not declare its libraries"
[[ -x "$root/usr/games/zintu-puzzle" && -f "$root/usr/share/games/zintu-puzzle/zintu-puzzle.txt" &&
    -f "$root/usr/share/applications/zintu-puzzle.desktop" ]] ||
    fail "zintu-puzzle package lacks its program, puzzle or menu entry"
dpkg-deb -c "$zintu_deb" | grep ' ./usr/games/zintu-solve$' >/dev/null || fail "zintu-puzzle package lacks zintu-solve"
"$root/usr/games/zintu-solve" "$root/usr/share/games/zintu-puzzle/zintu-puzzle.txt" >"$WORK_DIR/solve.out" 2>&1 ||
    fail "the packaged zintu-solve does not solve the packaged puzzle"
for package in libnuvik-dev zintu-puzzle; do
    grep -q '^License: Expat' "$root/usr/share/doc/$package/copyright" || fail "$package carries no licence"
done
[[ -n "$(find "$root/usr/lib" -path '*/pkgconfig/nuvik.pc')" ]] || fail "no nuvik.pc in the package"
# The graders, with their manual pages; run from the package, they find their shared part.
for grader in nuvik-grade-drawing nuvik-grade-output; do
    [[ -x "$root/usr/bin/$grader" && -f "$root/usr/share/man/man1/$grader.1.gz" ]] ||
        fail "libnuvik-dev lacks $grader or its manual page"
    # Read whole: grep -q stops at its match, and the grader's later lines
    # would then end it by SIGPIPE, which pipefail counts as a failure.
    help=$("$root/usr/bin/$grader" -h 2>&1) || fail "$grader -h: status $?: $help"
    [[ "$help" == "Usage: $grader "* ]] || fail "$grader -h: $help"
done
[[ -z "$(find "$root/usr/lib" -maxdepth 2 -path '*/lib/pkgconfig')" ]] ||
    fail "the pkg-config files are not in the multiarch folder"

# A packager's and a desktop's checks, where their tools are installed; lintian, the
# slowest, runs beside the rest of the test and is waited for at its end.
lintian_pid=
if command -v lintian >/dev/null; then
    lintian --pedantic --fail-on error,warning "$packages"/*.deb >"$WORK_DIR/lintian.out" 2>&1 &
    lintian_pid=$!
fi
# The metainfo's latest release is the packaged version.
version=$(dpkg-deb -f "$zintu_deb" Version)
grep -q "<release version=\"$version\"" "$root"/usr/share/metainfo/*.metainfo.xml ||
    fail "the AppStream metainfo does not name release $version"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$WORK_DIR/appstream.out" 2>&1 ||
        fail "appstreamcli: $(cat "$WORK_DIR/appstream.out")"
fi
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/zintu-puzzle.desktop" >"$WORK_DIR/desktop.out" 2>&1 &&
        [[ ! -s "$WORK_DIR/desktop.out" ]] || fail "desktop-file-validate: $(cat "$WORK_DIR/desktop.out")"
fi

pc_dir=$(dirname "$(find "$root" -name nuvik.pc | head -1)")
pc_flags=$(PKG_CONFIG_PATH="$pc_dir" pkg-config --cflags --libs nuvik-main)
pc_cflags=$(PKG_CONFIG_PATH="$pc_dir" pkg-config --cflags nuvik-main)
[[ "$pc_cflags" != *qt6* && "$pc_cflags" != *glib* && "$pc_cflags" != *gstreamer* && "$pc_cflags" != *-DQT_* ]] ||
    fail "pkg-config hands consumers Qt or GLib flags: $pc_cflags"
# The language level stays the program's: C++20 or later, and an older one is told what to do.
[[ "$pc_cflags" != *-std=* ]] || fail "pkg-config chooses the consumer's language level: $pc_cflags"
c++ -std=c++23 $sanitize_flags "$SOURCE_DIR/examples/template/hello.cpp" $pc_flags -o "$WORK_DIR/hello-pc" \
    >"$WORK_DIR/pc.log" 2>&1 || fail "pkg-config build fails: $(tail -20 "$WORK_DIR/pc.log")"
printf '#include "gwindow.h"\n' | c++ -std=c++17 -x c++ -fsyntax-only $pc_cflags - >"$WORK_DIR/pc17.log" 2>&1 &&
    fail "a C++17 build of the headers passes"
grep -q 'Nuvik needs C++20 or later: compile with -std=c++20' "$WORK_DIR/pc17.log" ||
    fail "a C++17 build is not told what to do: $(head -5 "$WORK_DIR/pc17.log")"
c++ -std=c++20 $sanitize_flags "$consumer/src/system-headers.cpp" $pc_flags -o "$WORK_DIR/system-headers-pc" \
    >"$WORK_DIR/pc.log" 2>&1 || fail "pkg-config build with <error.h> fails: $(tail -20 "$WORK_DIR/pc.log")"
expect_output "$WORK_DIR/system-headers-pc" "$WORK_DIR/system-headers-pc: glibc's error"$'\n42'
c++ -std=c++20 $sanitize_flags "$consumer/src/own-main.cpp" $pc_flags -o "$WORK_DIR/own-main-pc" \
    >"$WORK_DIR/pc.log" 2>&1 && fail "a program with a main of its own linked through pkg-config"
grep -q "multiple definition of .main'" "$WORK_DIR/pc.log" ||
    fail "a program with a main of its own, through pkg-config: $(tail -5 "$WORK_DIR/pc.log")"

# Waits until the window WINDOW's icon property has an icon of SIZE ("Icon (16
# x 16)"); says so when it came only after the window had drawn.
wait_for_icon() {
    local window=$1 size=$2 deadline=$((SECONDS + $(scaled 5))) started
    started=$(now_ms)
    until xprop -id "$window" -notype _NET_WM_ICON | grep -qF "$size"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
    (($(now_ms) - started < 50)) || echo "note: the icon came $(($(now_ms) - started)) ms after the drawing"
}

start_display
run_and_click() {
    local program=$1 out="$WORK_DIR/$(basename "$1").out"
    NOCONSOLE=1 "$program" >"$out" 2>"$out.err" &
    local pid=$!
    local window
    window=$(wait_for_window "Hello Nuvik")
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # The drawing reaches the screen when the program starts to wait for the click.
    wait_for_pixel $((X + 200)) $((Y + 140)) "#0000FF" "$WORK_DIR/fail.png"
    # A program without icon files of its own shows the library's.
    wait_for_icon "$window" 'Icon (16 x 16)' || fail "$program's window has no icon"
    xdotool mousemove --window "$window" 200 140 click 1
    local status
    wait_exit_into status "$pid" 10
    [[ "$status" == 0 ]] || fail "$program ended with status $status: $(cat "$out" "$out.err")"
    [[ "$(cat "$out")" == $'Hello from Nuvik!\nGoodbye.' ]] || fail "unexpected output: $(cat "$out")"
}
run_and_click "$template/hello"
run_and_click "$WORK_DIR/hello-pc"

# A learner's program on the template opens a file kept beside its source by its
# bare name: with the console (run in the build folder) and without it, started
# from the source folder or from the build folder.
reader_source="$WORK_DIR/reader-source"
cp -r "$SOURCE_DIR/examples/template" "$reader_source"
cat >"$reader_source/hello.cpp" <<'CPP'
#include <fstream>
#include <iostream>
#include <string>

int Main() {
    std::ifstream room("room.txt");
    std::string line;
    if (std::getline(room, line)) {
        std::cout << "room: " << line << std::endl;
    } else {
        std::cout << "no room.txt here" << std::endl;
    }
    return 0;
}
CPP
echo "a damp cellar" >"$reader_source/room.txt"
reader="$WORK_DIR/reader"
{ cmake -S "$reader_source" -B "$reader" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" "${cmake_sanitize[@]}" &&
    cmake --build "$reader"; } >"$WORK_DIR/reader.log" 2>&1 ||
    fail "the reading program does not build: $(tail -20 "$WORK_DIR/reader.log")"
for folder in "$reader_source" "$reader"; do
    out=$(cd "$folder" && NOCONSOLE=1 QT_QPA_PLATFORM=offscreen "$reader/hello" 2>&1) ||
        fail "the reading program failed from $folder: $out"
    [[ "$out" == "room: a damp cellar" ]] || fail "without the console, from $folder, it read: $out"
done
env -C "$WORK_DIR" "$reader/hello" >"$WORK_DIR/reader-console.out" 2>&1 &
reader_pid=$!
reader_console=$(wait_for_window "Console Window")
wait_for_console "$reader_console" "[Program finished"
[[ "$(console_text "$reader_console")" == "room: a damp cellar"* ]] ||
    fail "in the console it read: $(console_text "$reader_console")"
xdotool key Return
wait_exit_into reader_status "$reader_pid" $((10 * ${NUVIK_TEST_TIME_FACTOR:-1}))

# The packaged puzzle program, started from another folder, finds its installed
# puzzle; both its windows carry its own icon, read from the package's PNG files (the
# library's drawn icon has no 128-pixel size).
has_own_icon() {
    wait_for_icon "$1" 'Icon (128 x 128)'
}
env -C "$WORK_DIR" NOCONSOLE=1 "$root/usr/games/zintu-puzzle" >"$WORK_DIR/packaged.out" 2>&1 &
packaged=$!
wait_for_match "$WORK_DIR/packaged.out" "Click the mouse" 10
has_own_icon "$(wait_for_window '^ $')" || fail "the board has not the program's icon"
signal_pid TERM "$packaged" && wait_pid "$packaged" || true
"$root/usr/games/zintu-puzzle" >"$WORK_DIR/packaged-console.out" 2>&1 &
packaged=$!
has_own_icon "$(wait_for_window '^Console Window$')" || fail "the console has not the program's icon"
has_own_icon "$(wait_for_window '^ $')" || fail "the board has not the program's icon in console mode"
signal_pid TERM "$packaged" && wait_pid "$packaged" || true
if [[ -n "$lintian_pid" ]]; then
    wait_pid "$lintian_pid" ||
        fail "lintian: $(grep -E '^[EW]:' "$WORK_DIR/lintian.out" || tail -5 "$WORK_DIR/lintian.out")"
fi
echo "template builds against the installed library and runs; the packages are clean"
