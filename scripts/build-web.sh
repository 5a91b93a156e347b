#!/usr/bin/env bash
# Builds the library, the puzzle's page and the web tests' pages for the
# browser with Emscripten (Debian's emscripten package):
#   bash scripts/build-web.sh [DIR] [CMAKE_OPTIONS...]
# DIR defaults to build-web; the puzzle's page is DIR/zintu-puzzle/zintu-puzzle.html,
# served by scripts/serve-web.sh. JOBS sets the build's parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=${1:-$root/build-web}
(($# > 0)) && shift
command -v emcmake >/dev/null || { echo "Error: emcmake not found (package emscripten)" >&2; exit 1; }
# Debian's emscripten runs its JavaScript tools on node, with Debian's acorn.
if [[ -d /usr/share/nodejs ]]; then
    export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
fi
emcmake cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$dir" -j "${JOBS:-$(nproc)}"
