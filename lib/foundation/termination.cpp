// termination: gAppTerminating and TerminateApp, which hands quitting to the
// GUI thread and runs the hook the shell registered there.
#include "termination.h"

#include <cstdio>
#include <cstdlib>

#include "guithread.h"

using namespace nuvik;

std::atomic<bool> nuvik::gAppTerminating{false};
std::atomic<bool> nuvik::gProgramThreadCrashed{false};

namespace {

// Quitting without a shell: nothing of its own to close.
void endProcess() {
    gAppTerminating = true;
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

std::atomic<void (*)()> terminationHook{endProcess};

void terminateNow() {
    terminationHook.load()();
}

}  // namespace

void nuvik::setTerminationHook(void (*hook)()) {
    terminationHook = hook;
}

void nuvik::TerminateApp() {
    if (!nuvik::hasGuiApplication() || nuvik::isGuiThread()) {
        terminateNow();
    } else {
        nuvik::runOnGuiThread(terminateNow);
    }
}
