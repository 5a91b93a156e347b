// shellstate: quitting, placing the console window for the graphics layer,
// and the hooks through which the lower modules reach both.
#include <unistd.h>  // pause

#include <cstdio>
#include <cstdlib>

#include "consolepriv.h"
#include "consoleview.h"
#include "gwindow.h"  // repaint
#include "mainwrapperpriv.h"
#include "programexit.h"
#include "runtimefolder.h"
#include "shell.h"
#include "shellstate.h"
#include "startuppriv.h"
#include "windowhooks.h"

using namespace nuvik;

namespace {

using nuvik::shell::state;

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
    endProcessNow(state().exitStatus);
}

}  // namespace

void nuvik::endProcessNow(int status) {
    bool hadConsole = nuvik::consoleview::exists();
    closeConsolePipes();
    // Without a console the inherited streams may be files; with one, the
    // pipes are closed and nothing written now could be shown.
    if (!hadConsole) {
        std::fflush(stdout);
        std::fflush(stderr);
    }
    nuvik::runtimefolder::removeNow();
    std::_Exit(status);
}

void setExitStatus(int status) {
    state().exitStatus = status;
}

void nuvik::applicationWillTerminate() {
    nuvik::foundation::state().appTerminating = true;
    closeConsolePipes();
}

void CocoaConsoleResize(int x, int y, int width, int height) {
    nuvik::consoleview::setFrame(x, y, width, height);
}

void registerShellHooks() {
    setTerminationHook(terminateNow);
    setBeforeReadHook(repaint);
    nuvik::setConsolePlacer(CocoaConsoleResize);
    nuvik::setBeforeMainHook(nuvik::makeWindowAskedForBeforeMain);
    nuvik::connectWindowToEvents();
}
