// windowhooks: what the graphics layer asks of the shell above it, which
// registers it at start-up.
#pragma once

namespace nuvik {

/// Installs the function that places the console window (x, y with the origin
/// at the screen's lower left, the frame width by height) below the graphics
/// window when it first shows; until then the console is left where it is.
void setConsolePlacer(void (*place)(int x, int y, int width, int height));

/**
 * Makes the graphics window a program asked for before main (a `GWindow` at
 * namespace scope, whose making waits for the shell); nothing when it asked
 * for none. The shell runs it on the program thread just before Main.
 */
void makeWindowAskedForBeforeMain();

}  // namespace nuvik
