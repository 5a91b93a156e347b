// gpointer: where the pointer was last seen over the graphics window, as
// getMouseX and getMouseY report it.
#pragma once

namespace nuvik {

/// The input handler saw the pointer at x, y over the window's content. Any thread.
void pointerSeenAt(double x, double y);

}  // namespace nuvik
