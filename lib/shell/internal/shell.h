// shell: what the application shell shares with the rest of the library.
#pragma once

#include "termination.h"  // the termination flag, terminateApp

// The status quitting ends the process with: 0 unless the program failed
// (1 after an error or an uncaught exception, 128 + n after signal n).
void setExitStatus(int status);

// Places the console window: x, y with the origin at the lower left of the
// screen, the frame (title bar included) width by height.
void CocoaConsoleResize(int x, int y, int width, int height);

// Registers the shell's services with the modules below it: quitting, the
// repaint before a console read blocks, placing the console window, and the
// graphics window's link to the event queue.
void registerShellHooks();

namespace nuvik {

// Connects the graphics window to the event queue above it: the widget's
// input reaches the queue, and the queue's waits see and repaint the window.
void connectWindowToEvents();

}  // namespace nuvik
