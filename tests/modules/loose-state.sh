#!/usr/bin/env bash
# Lists the mutable process-wide objects of an archive that are not a module's
# state: each module keeps such state in one struct behind its accessor
# (`state()`, a back end's `qtState()` or `gstState()`), made on first use and
# never destroyed. Allowed beside those:
# - the public names programs use: `_mainFlags`, `_errorsAreCatchable`,
#   `currentWindow`;
# - objects that hold no state: the back-end objects of the modules' seams,
#   the window icon made once, the console view's read buffer;
# - stb_image's own, and AddressSanitizer's.
# Usage: loose-state.sh ARCHIVE...; prints each stray object and fails if any.
set -euo pipefail
accessors='(^|::)(state|qtState|gstState)\(\)::s$'
public='^(_mainFlags|_errorsAreCatchable|currentWindow)$'
stateless='^nuvik::((\(anonymous namespace\)::)?[a-zA-Z]+(Backends?|Platform)\(\))::backend$|^nuvik::setProgramIcon\(QWidget&\)::icon$|^nuvik::ConsoleTextView::readPipe\(.*\)::buffer$'
foreign='^stbi__|^first_row_filter$|^__odr_asan\.'
toolchain='^(std::__ioinit|std::__detail::.*|guard variable for .*|(\.hidden )?DW\.ref\..*|\.(bss|data|data\.rel|data\.rel\.local))$'
strays=$(objdump -t -C "$@" |
  # address, flags, section, size, name: objects in writable, process-wide sections
  sed -nE 's/^[0-9a-f]+ [ a-zA-Z]{7} (\.bss|\.data)(\.[^ \t]*)?[ \t]+[0-9a-f]+ (.*)$/\1\2 \3/p' |
  grep -vE '^\.data\.rel\.ro' | cut -d' ' -f2- |
  grep -vE "$accessors|$public|$stateless|$foreign|$toolchain" | sed -E '/^\s*$/d' | sort -u || true)
if [[ -n "$strays" ]]; then
  echo "Mutable process-wide objects outside the modules' states:"
  echo "$strays"
  exit 1
fi
echo "Every module's mutable state is behind its accessor."
