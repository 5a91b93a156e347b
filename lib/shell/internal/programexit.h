// programexit: exit(n) called by the program while the console shows it. The
// console keeps what was printed, with a closing line giving n, until the user
// quits; exit then goes on (the handlers registered before it, the static
// destructors) and ends the process with status n, as it would have at once.
#pragma once

namespace nuvik::programexit {

/// Program thread, as it starts in console mode: from here on an exit from
/// any of the program's threads is held, until Main has returned.
void holdExitsInConsole();

/// Program thread, once Main has returned: true when the closing line is
/// still this thread's to write, false when a held exit has written its own.
bool mainFinished();

/// True while an exit waits for the user to quit.
bool exitHeld();

/// GUI thread, on quitting: lets a held exit go on, which then ends the
/// process itself; true when one was held.
bool releaseHeldExit();

}  // namespace nuvik::programexit
