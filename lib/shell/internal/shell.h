// shell: what the application shell shares with the rest of the library.
#pragma once

#include <atomic>

// Set once, on the GUI thread, when the application starts to terminate.
extern std::atomic<bool> gAppTerminating;

// Asks the application to quit; the process then ends with status 0.
void TerminateApp();

// Places the console window: x, y with the origin at the lower left of the
// screen, the frame (title bar included) width by height.
void CocoaConsoleResize(int x, int y, int width, int height);
