// gpointer: the pointer's last position over the graphics window, written by
// the mouse handler and read by the program on any thread.
#include "gpointer.h"

#include "eventsstate.h"
#include "gevents.h"
#include "scriptedsteps.h"

using nuvik::events::state;

void nuvik::pointerSeenAt(double x, double y) {
    state().pointerY = y;
    state().pointerX = x;
}

double getMouseX() {
    nuvik::scriptedinput::takeDueSteps();
    return state().pointerX;
}

double getMouseY() {
    nuvik::scriptedinput::takeDueSteps();
    return state().pointerY;
}
