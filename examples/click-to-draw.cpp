// click-to-draw: waits for mouse clicks and draws a dot where each one lands;
// typing q or Escape ends it. Every mouse event but plain moves is logged.
#include "gevents.h"
#include "gwindow.h"

#include <iostream>

namespace {

constexpr double kDotRadius = 8;

void drawDot(GWindow& gw, double x, double y) {
    gw.fillOval(x - kDotRadius, y - kDotRadius, 2 * kDotRadius, 2 * kDotRadius);
    gw.repaint();
}

bool isQuitKey(const GKeyEvent& key) {
    return key.getEventType() == KEY_TYPED && (key.getKey() == 'q' || key.getKey() == ESCAPE_KEY);
}

}  // namespace

int Main() {
    GWindow gw(400, 300);
    gw.setWindowTitle("Click to draw");
    gw.setColor("BLUE");
    std::cout << "Click in the window to draw a dot; type q or Escape to quit." << std::endl;
    while (true) {
        GEvent e;
        waitForEvent(e);
        if (e.getEventClass() == KEY_EVENT && isQuitKey(GKeyEvent(e))) break;
        if (e.getEventClass() != MOUSE_EVENT) continue;
        GMouseEvent mouse(e);
        if (mouse.getEventType() == MOUSE_MOVED) continue;
        std::cout << mouse.toString() << std::endl;
        if (mouse.getEventType() == MOUSE_CLICKED) drawDot(gw, mouse.getX(), mouse.getY());
    }
    std::cout << "Bye." << std::endl;
    return 0;
}
