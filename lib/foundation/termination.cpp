// termination: the termination flag and terminateApp, which hands quitting to the
// GUI thread and runs the hook the shell registered there.
#include "termination.h"

#include <cstdio>
#include <cstdlib>

#include "guithread.h"

using namespace nuvik;

namespace {

// Quitting without a shell: nothing of its own to close.
void endProcess() {
    nuvik::foundation::state().appTerminating = true;
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

void terminateNow() {
    void (*hook)() = nuvik::foundation::state().terminationHook.load();
    (hook != nullptr ? hook : endProcess)();
}

}  // namespace

void nuvik::setTerminationHook(void (*hook)()) {
    nuvik::foundation::state().terminationHook = hook;
}

void nuvik::terminateApp() {
    if (!nuvik::hasGuiApplication() || nuvik::isGuiThread()) {
        terminateNow();
    } else {
        nuvik::runOnGuiThread(terminateNow);
    }
}
