// gpointer: the pointer's last position over the graphics window, written by
// the mouse handler and read by the program on any thread.
#include "gpointer.h"

#include "gevents.h"

#include <atomic>

namespace {

// -1 until the pointer first comes over the window.
std::atomic<double> pointerX{-1};
std::atomic<double> pointerY{-1};

}  // namespace

void nuvik::pointerSeenAt(double x, double y) {
    pointerY = y;
    pointerX = x;
}

double getMouseX() {
    return pointerX;
}

double getMouseY() {
    return pointerY;
}
