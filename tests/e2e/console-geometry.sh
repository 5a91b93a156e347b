# console-geometry: the console window lies wholly on the screen when the
# graphics window leaves no room below it: a tall window (800 by 900) and one
# larger than the 1280 by 1024 screen (2000 by 1500).
source "$(dirname "$0")/common.sh"
start_display 1280x1024

program="${BUILD_DIR}/tests/console/console-program"
cd "${WORK_DIR}"

for size in 800x900 2000x1500; do
    NUVIK_TEST_MAIN=window NUVIK_TEST_SIZE=${size} "${program}" >"${WORK_DIR}/${size}.txt" 2>&1 &
    pid=$!
    console=$(wait_for_window "Console Window")
    wait_for_console "${console}" "window shown"
    geometry=$(xdotool getwindowgeometry --shell "${console}" | tr '\n' ' ')
    read -r x y w h < <(xdotool getwindowgeometry --shell "${console}" |
        awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}')
    ((x >= 0 && y >= 0 && x + w <= 1280 && y + h <= 1024 && w > 0 && h > 0)) ||
        fail "${size}: console at ${geometry}"
    echo "${size}: console at ${x},${y}, ${w} by ${h}"
    xdotool key Return
    wait_exit_into status "${pid}" 10
    [[ "${status}" == 0 ]] || fail "${size}: exit status ${status}"
done
echo "console-geometry: ok"
