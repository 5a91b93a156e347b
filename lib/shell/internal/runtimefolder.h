// runtimefolder: a runtime folder of the process's own for Qt when the
// session names none (XDG_RUNTIME_DIR unset, as on servers and in
// containers), so that Qt does not warn about it on standard error.
#pragma once

namespace nuvik::runtimefolder {

/// Before any thread starts: when XDG_RUNTIME_DIR is unset or empty (and
/// no Wayland display is asked for, whose socket would be looked for there),
/// makes a folder only this user may enter (0700) and names it there; the
/// folder goes at exit.
void provideWhenUnset();

/// As the process ends without exit (quitting, a signal handler): removes the folder made,
/// with the empty folders D-Bus makes in it. Async-signal-safe.
void removeNow();

}  // namespace nuvik::runtimefolder
