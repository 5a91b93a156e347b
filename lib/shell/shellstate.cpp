// shellstate: the shell's termination flag, quitting, and placing the console
// window for the graphics layer.
#include <cstdio>
#include <cstdlib>

#include "consolepriv.h"
#include "consoleview.h"
#include "guithread.h"
#include "mainwrapperpriv.h"
#include "shell.h"

std::atomic<bool> gAppTerminating{false};

namespace {

// Runs on the GUI thread. The program thread may still be running or blocked
// on a read, a pause or a click, so the process ends here rather than by
// joining it or running static destructors under its feet.
void terminateNow() {
    bool hadConsole = nuvik::consoleview::exists();
    applicationWillTerminate();
    // Without a console the inherited streams may be files; with one, the
    // pipes are closed and nothing written now could be shown.
    if (!hadConsole) {
        std::fflush(stdout);
        std::fflush(stderr);
    }
    std::_Exit(0);
}

}  // namespace

void applicationWillTerminate() {
    gAppTerminating = true;
    closeConsolePipes();
}

void TerminateApp() {
    if (!nuvik::hasGuiApplication() || nuvik::isGuiThread()) {
        terminateNow();
    } else {
        nuvik::runOnGuiThread(terminateNow);
    }
}

void CocoaConsoleResize(int x, int y, int width, int height) {
    nuvik::consoleview::setFrame(x, y, width, height);
}
