// termination: the application's termination flag and the request to quit,
// shared by every module; the shell registers its own way of quitting.
#pragma once

#include "foundationstate.h"

namespace nuvik {

// The termination flag and the crashed program thread's flag are in the
// foundation's state (foundationstate.h).

// Asks the application to quit; the process then ends with status 0, or
// with the status the shell was given (setExitStatus).
void terminateApp();

// Installs what quitting does, run on the GUI thread when there is one; it
// must end the process. Until then quitting sets the termination flag, flushes
// the standard streams and exits.
void setTerminationHook(void (*terminateNow)());

}  // namespace nuvik
