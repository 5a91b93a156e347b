# Sounds on a machine where no audio device can be reached: the two-sounds
# example plays both sounds silently, each for its length, and says so in one
# line; nothing the audio libraries say reaches the program's standard error
# or the console, and the sound log gets it instead.
source "$(dirname "$0")/common.sh"
cd "$BUILD_DIR/examples"

# No sound server answers and ALSA knows no device, whatever this machine has.
unset NUVIK_AUDIO_SINK
export PULSE_SERVER="unix:${WORK_DIR}/no-pulse-server"
export PIPEWIRE_REMOTE="${WORK_DIR}/no-pipewire"
: >"${WORK_DIR}/alsa.conf"
export ALSA_CONFIG_PATH="${WORK_DIR}/alsa.conf"
silent_line='Sounds are silent: no audio device'

start=$(now_ms)
NOCONSOLE=1 NUVIK_SOUND_LOG="${WORK_DIR}/sound.log" ./example-two-sounds \
    >"${WORK_DIR}/two-sounds.out" 2>"${WORK_DIR}/two-sounds.err" || fail "two-sounds: status $?"
elapsed=$(($(now_ms) - start))
[[ "$(cat "${WORK_DIR}/two-sounds.err")" == "$silent_line" ]] ||
    fail "standard error was: $(cat "${WORK_DIR}/two-sounds.err")"
[[ "$(tail -n 1 "${WORK_DIR}/two-sounds.out")" == "Both sounds have played." ]] ||
    fail "two-sounds printed: $(cat "${WORK_DIR}/two-sounds.out")"
# beep.wav lasts 0.3 s and hum.ogg 0.4 s.
((elapsed >= 650)) || fail "the silent sounds took only ${elapsed} ms"
grep -q 'alsasink cannot play' "${WORK_DIR}/sound.log" ||
    fail "the sound log does not say why: $(cat "${WORK_DIR}/sound.log")"
if gst-inspect-1.0 --exists alsasink; then
    grep -q '^ALSA .*Unknown PCM default' "${WORK_DIR}/sound.log" ||
        fail "ALSA's words are not in the sound log: $(cat "${WORK_DIR}/sound.log")"
fi

# In the console: the program's lines and the one line of the library.
start_display
./example-two-sounds >"${WORK_DIR}/console-run.out" 2>&1 &
pid=$!
console=$(wait_for_window "Console Window")
wait_for_console "$console" "[Program finished"
text=$(console_text "$console")
xdotool key ctrl+End  # drops the selection, for the screenshot
sleep 0.3
screenshot "${WORK_DIR}/sound-no-device.png"
cp "${WORK_DIR}/sound-no-device.png" "${BUILD_DIR}/e2e-sound-no-device.png" 2>/dev/null || true
[[ "$text" != *ALSA* && "$text" != *"AL lib"* ]] || fail "the audio libraries reached the console: $text"
library_lines=$(grep -v -e '^Playing a beep\.\.\.$' -e '^\.\.\.and then a hum\.$' \
    -e '^Both sounds have played\.$' -e '^\[Program finished' <<<"$text" | grep -v '^$' || true)
[[ "$library_lines" == "$silent_line" ]] || fail "the console held more: $(printf '%q' "$text")"
xdotool key Return
wait_exit_into status "$pid" 10
((status == 0)) || fail "two-sounds in the console: status $status"
echo "sounds without a device, end to end: ${elapsed} ms for 0.7 s of sound; ok"
