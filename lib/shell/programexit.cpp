// programexit: holds an exit from the program's threads in console mode at
// its first handler, shows its status, and lets it go on when the user quits.
#include "programexit.h"

#include <stdlib.h>  // on_exit: the handler is given exit's status

#include <atomic>
#include <iostream>
#include <string>

#include "consoleview.h"
#include "forkedchild.h"
#include "guithread.h"
#include "gwindow.h"  // repaint, as after Main returns
#include "shell.h"
#include "startup.h"  // _mainFlags

using namespace nuvik;

namespace {

enum ExitState : int {
    kMainRunning,
    kMainFinished,  // Main returned; exits go on at once, as they did
    kExitHeld,
    kExitReleased,
};

constinit std::atomic<int> exitState{kMainRunning};

// Registered last of the shell's exit handlers, so it runs first: the
// console and the GUI thread are still whole. The program's own handlers,
// registered later, have run already, as they do before any other.
void holdExit(int status, void*) {
    // A forked child has no console of its own, and the GUI thread's own exits
    // are the shell's.
    if (inForkedChild() || isGuiThread() || gAppTerminating) return;
    // Given first: a Quit that comes before the hold ends the process with it.
    setExitStatus(status);
    int running = kMainRunning;
    if (!exitState.compare_exchange_strong(running, kExitHeld)) return;
    if (_mainFlags & 2) repaint();
    std::cout << "\n\n[Program exited with status " + std::to_string(status) +
                     " -- Hit RETURN to exit] "
              << std::flush;
    consoleview::programCompleted();
    int held = kExitHeld;
    while (exitState.load() == kExitHeld)
        exitState.wait(held);
}

}  // namespace

void nuvik::programexit::holdExitsInConsole() {
    on_exit(holdExit, nullptr);
}

bool nuvik::programexit::mainFinished() {
    int running = kMainRunning;
    return exitState.compare_exchange_strong(running, kMainFinished);
}

bool nuvik::programexit::exitHeld() {
    return exitState.load() == kExitHeld;
}

bool nuvik::programexit::releaseHeldExit() {
    int held = kExitHeld;
    if (!exitState.compare_exchange_strong(held, kExitReleased)) return false;
    exitState.notify_all();
    return true;
}
