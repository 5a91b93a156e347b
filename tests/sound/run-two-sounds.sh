#!/usr/bin/env bash
# Runs the two-sounds example without a console through a real-time sink: it
# plays both sounds, one after the other, and says so.
# Usage: run-two-sounds.sh EXAMPLE_PROGRAM
set -euo pipefail
program=$1
cd "$(dirname "$program")"
start=$(date +%s%N)
output=$(NOCONSOLE=1 NUVIK_AUDIO_SINK="fakesink sync=true" "$program")
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
expected=$'Playing a beep...\n...and then a hum.\nBoth sounds have played.'
[[ "$output" == "$expected" ]] || { echo "unexpected output: $output" >&2; exit 1; }
# beep.wav lasts 0.3 s and hum.ogg 0.4 s.
((elapsed_ms >= 650)) || { echo "both sounds took only ${elapsed_ms} ms" >&2; exit 1; }
echo "two sounds played in ${elapsed_ms} ms"
