#!/usr/bin/env bash
# Remakes the puzzle program's PNG icons at the hicolor theme's sizes from its SVG
# (needs rsvg-convert, from librsvg2-bin). The PNGs are kept in the tree, so a build
# needs neither the tool nor an SVG loader.
set -euo pipefail
packaging=$(cd "$(dirname "${BASH_SOURCE[0]}")/../packaging" && pwd)
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$packaging/zintu-puzzle.svg" \
        -o "$packaging/icons/zintu-puzzle-$size.png"
done
