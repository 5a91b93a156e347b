#!/usr/bin/env bash
# Builds for the browser with Emscripten (Debian's emscripten package):
#   bash scripts/build-web.sh [DIR] [CMAKE_OPTIONS...]
#       the library, the puzzle's page DIR/zintu-puzzle/zintu-puzzle.html and
#       the web tests' pages; DIR defaults to build-web
#   bash scripts/build-web.sh --program FOLDER [DIR] [CMAKE_OPTIONS...]
#       a learner's program made from examples/template, with Nuvik built
#       from this source beside it; DIR defaults to FOLDER/build-web
# Serve the pages with scripts/serve-web.sh. JOBS sets the parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source_dir=$root
program_options=()
if [[ "${1:-}" == --program ]]; then
    [[ -f "${2:-}/CMakeLists.txt" ]] || { echo "Error: --program needs a folder with a CMakeLists.txt (a copy of examples/template)" >&2; exit 2; }
    source_dir=$(cd "$2" && pwd)
    program_options=(-DNUVIK_SOURCE_DIR="$root")
    shift 2
    dir=${1:-$source_dir/build-web}
else
    dir=${1:-$root/build-web}
fi
(($# > 0)) && shift
command -v emcmake >/dev/null || { echo "Error: emcmake not found (package emscripten)" >&2; exit 1; }
# Debian's emscripten runs its JavaScript tools on node, with Debian's acorn.
if [[ -d /usr/share/nodejs ]]; then
    export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
fi
emcmake cmake -S "$source_dir" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    "${program_options[@]}" "$@" >/dev/null
cmake --build "$dir" -j "${JOBS:-$(nproc)}"
