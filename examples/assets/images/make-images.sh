#!/usr/bin/env bash
# Makes the examples' small image files with ImageMagick: make-images.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
convert -size 64x48 gradient:'#2222aa'-'#ffc800' \
    -fill '#ff0000' -draw 'circle 32,24 32,10' \
    -fill white -draw 'rectangle 4,4 11,11' \
    -depth 8 -strip nuvik-badge.png
convert -size 40x30 xc:'#ffafaf' -fill '#2222aa' -draw 'rectangle 0,0 39,3' \
    -depth 8 -strip ../Pictures/frame.png
