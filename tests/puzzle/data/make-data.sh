#!/usr/bin/env bash
# Makes the test puzzles of this folder and the puzzle shipped with the program again.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
make() { python3 "$root/scripts/make-puzzle.py" "$@"; }
make row --output "$here/row.txt"
make row --reversed --output "$here/row-reversed.txt"
make row --cut 40 --output "$here/row-cut-40.txt"
make walk --rows 10 --cols 10 --seed 1 --output "$here/walk-10.txt"
make walk --rows 10 --cols 10 --seed 1 --unsolvable --output "$here/walk-10-unsolvable.txt"
make field --rows 300 --cols 300 --output "$here/field-300.txt"
make walk --rows 14 --cols 14 --seed 1 --output "$root/zintu-puzzle/zintu-puzzle.txt"
