// termination: the application's termination flag and the request to quit,
// shared by every module; the shell registers its own way of quitting.
#pragma once

#include <atomic>

namespace nuvik {

// Set once, on the GUI thread, when the application starts to terminate.
extern std::atomic<bool> gAppTerminating;

// Set once, by the crash handler, when the program's thread has crashed: it
// then stays stopped for good, holding whatever locks it held.
extern std::atomic<bool> gProgramThreadCrashed;

// Asks the application to quit; the process then ends with status 0, or
// with the status the shell was given (setExitStatus).
void TerminateApp();

// Installs what quitting does, run on the GUI thread when there is one; it
// must end the process. Until then quitting sets gAppTerminating, flushes
// the standard streams and exits.
void setTerminationHook(void (*terminateNow)());

}  // namespace nuvik
