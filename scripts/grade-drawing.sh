#!/bin/bash
# grade-drawing: the drawing grader under its former name; see
# tools/grading/nuvik-grade-drawing (installed as nuvik-grade-drawing).
exec "$(dirname "$0")/../tools/grading/nuvik-grade-drawing" "$@"
