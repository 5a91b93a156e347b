// shellhooks: the hooks through which the lower modules reach the shell:
// quitting, the repaint before a console read blocks, placing the console
// window, the window asked for before main, and the window's events.
#include <unistd.h>  // pause

#include "gwindow.h"  // repaint
#include "programexit.h"
#include "shell.h"
#include "shellstate.h"
#include "startuppriv.h"
#include "windowhooks.h"
#include "consolepriv.h"
#include "mainwrapperpriv.h"

using namespace nuvik;

namespace {

// Runs on the GUI thread. The program thread may still be running or blocked
// on a read, a pause or a click, so the process ends here rather than by
// joining it or running static destructors under its feet.
void terminateNow() {
    nuvik::foundation::state().appTerminating = true;
    // An exit the program called ends the process itself, with its own status,
    // and this thread serves nothing more: the exit's later handlers destroy
    // Qt's global objects, which painting would use. What the program writes
    // from here on has no console to show it, and fails rather than waits.
    if (nuvik::programexit::exitHeld()) {
        closeConsolePipes();
        nuvik::programexit::releaseHeldExit();
        while (true)
            pause();
    }
    endProcessNow(nuvik::shell::state().exitStatus);
}

}  // namespace

void registerShellHooks() {
    setTerminationHook(terminateNow);
    setBeforeReadHook(repaint);
    nuvik::setConsolePlacer(CocoaConsoleResize);
    nuvik::setBeforeMainHook(nuvik::makeWindowAskedForBeforeMain);
    nuvik::connectWindowToEvents();
}
