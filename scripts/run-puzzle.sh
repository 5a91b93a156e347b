#!/usr/bin/env bash
# Sets up, builds and starts the Zintu puzzle program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build"
exec "$root/build/zintu-puzzle/zintu-puzzle" "$@"
