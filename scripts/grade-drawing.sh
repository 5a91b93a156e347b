#!/bin/bash
# grade-drawing: runs a Nuvik program without any display, as a grading
# server does, and grades the picture it saves against a reference picture,
# pixel for pixel (ImageMagick's compare).
#
# Usage: bash scripts/grade-drawing.sh PROGRAM PICTURE REFERENCE [ALLOWED]
#   PROGRAM    the learner's built program; it runs in its own folder, where
#              its images/ are, with no input and a time limit (TIME_LIMIT
#              seconds, default 30), its pauses and timers not waited for
#   PICTURE    the file the program saves with saveWindowImage, in that folder
#   REFERENCE  the picture the model solution saves
#   ALLOWED    how many pixels may differ (default 0)
# Prints one verdict line; exit status 0 passed, 1 failed, 2 not gradable.
# The run's own output is kept in PICTURE.out and PICTURE.err beside it, and
# the differing pixels are marked in PICTURE-diff.png.
set -uo pipefail

if (($# < 3)); then
    sed -n '6,16p' "$0" >&2
    exit 2
fi
program=$(realpath "$1")
picture=$2
reference=$(realpath "$3")
allowed=${4:-0}
[[ -x "$program" ]] || { echo "NOT GRADED: $1 is not a program"; exit 2; }
[[ -f "$reference" ]] || { echo "NOT GRADED: no reference picture $3"; exit 2; }

cd "$(dirname "$program")" || exit 2
rm -f "$picture" "$picture-diff.png"  # a picture left by an earlier run must not pass
status=0
# The braces' 2>/dev/null keeps bash's own "Segmentation fault" line about a
# crashed program out of the grader's output.
{
    env -u DISPLAY -u WAYLAND_DISPLAY NUVIK_HEADLESS=1 NUVIK_PAUSE_SCALE=0 NUVIK_SEED="${NUVIK_SEED:-1}" \
        timeout "${TIME_LIMIT:-30}" "$program" </dev/null >"$picture.out" 2>"$picture.err"
} 2>/dev/null || status=$?
if ((status == 124)); then
    echo "FAILED: the program did not end within ${TIME_LIMIT:-30} s"
    exit 1
fi
if [[ ! -f "$picture" ]]; then
    # The report's first line, and where it happened: its innermost frame.
    report=$(head -n 1 "$picture.err")
    frame=$(grep -m 1 -E '^  .+ at .+:[0-9]+$' "$picture.err")
    [[ -n "$frame" ]] && report+=", in ${frame#  }"
    echo "FAILED: the program saved no $picture (status $status: $report)"
    exit 1
fi

size=$(identify -format '%wx%h' "$picture" 2>/dev/null)
wanted=$(identify -format '%wx%h' "$reference" 2>/dev/null)
if [[ "$size" != "$wanted" ]]; then
    echo "FAILED: the picture is ${size:-unreadable}, the reference $wanted"
    exit 1
fi
# compare prints the number of differing pixels on standard error.
differing=$(compare -metric AE "$picture" "$reference" "$picture-diff.png" 2>&1 >/dev/null)
if ! [[ "$differing" =~ ^[0-9]+$ ]]; then
    echo "NOT GRADED: compare failed: $differing"
    exit 2
fi
pixels="$differing pixels differ"
((differing == 1)) && pixels="1 pixel differs"
if ((differing > allowed)); then
    echo "FAILED: $pixels from the reference (marked in $picture-diff.png)"
    exit 1
fi
echo "PASSED: $pixels from the reference (status $status)"
