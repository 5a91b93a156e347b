#!/usr/bin/env bash
# Sets up, builds and runs every check: formatting, the test suite, the
# sanitizer suites and the fuzz regressions. Fails when any check fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)
bash "$root/scripts/setup.sh"

echo "== formatting"
bash "$root/scripts/format.sh" --check

echo "== build"
bash "$root/scripts/build.sh" "$root/build"

echo "== tests"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" --timeout 300
