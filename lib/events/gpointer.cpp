// gpointer: the pointer's last position over the graphics window, written by
// the mouse handler and read by the program on any thread.
#include "gpointer.h"

#include "eventsstate.h"
#include "gevents.h"

using nuvik::events::state;

void nuvik::pointerSeenAt(double x, double y) {
    state().pointerY = y;
    state().pointerX = x;
}

double getMouseX() {
    return state().pointerX;
}

double getMouseY() {
    return state().pointerY;
}
