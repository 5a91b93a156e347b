// shellstate: the shell's process-wide flag and its hooks for the library.
// Temporary bodies until the application shell lands.
#include "shell.h"

#include <cstdlib>

std::atomic<bool> gAppTerminating{false};

void TerminateApp() {
    gAppTerminating = true;
    std::exit(0);
}

void CocoaConsoleResize(int, int, int, int) {}
