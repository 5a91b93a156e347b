#!/usr/bin/env bash
# Checks that each test program named links no back end: neither Qt's,
# GStreamer's nor GLib's libraries among those it needs, and none of the
# library's back-end units (Qt or GStreamer symbols) inside it.
# Usage: without-back-ends.sh PROGRAM...; prints what it found and fails if any.
set -euo pipefail
failed=0
for program in "$@"; do
  needed=$(readelf -d "$program" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p')
  back_end_libraries=$(grep -E '^lib(Qt6|gst|glib|gobject)' <<<"$needed" || true)
  back_end_symbols=$(nm -C "$program" | grep -E ' (QObject|QWidget|QApplication|gst_[a-z_]+)' | head -3 || true)
  if [[ -n "$back_end_libraries$back_end_symbols" ]]; then
    echo "$(basename "$program") links a back end:" $back_end_libraries $back_end_symbols
    failed=1
  else
    echo "$(basename "$program"): $(wc -w <<<"$needed") libraries, none of Qt, GStreamer or GLib"
  fi
done
exit $failed
