// eventhooks: what the event queue asks of the graphics window above it; the
// shell registers both at start-up.
#pragma once

class GWindow;

namespace nuvik {

/**
 * Installs where input and waits find the graphics window: window() gives
 * the window that input is addressed to (nullptr while there is none), and
 * repaint() shows its buffer before a wait. Until then records carry no
 * window, waitForClick finds none, and waits repaint nothing.
 */
void setEventWindowHooks(GWindow* (*window)(), void (*repaint)());

}  // namespace nuvik
