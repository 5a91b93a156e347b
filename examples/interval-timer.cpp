// interval-timer: an interval timer drives a row of squares, one per tick;
// then a click ends the program.
#include "gevents.h"
#include "gwindow.h"

#include <iostream>

namespace {

constexpr int kTicks = 10;
constexpr double kIntervalMilliseconds = 100;
constexpr double kSquareSize = 30;
constexpr double kSquareStep = 36;

}  // namespace

int Main() {
    GWindow gw(400, 120);
    gw.setWindowTitle("Interval timer");
    gw.setColor("RED");
    startIntervalTimer(kIntervalMilliseconds, kTicks);
    int ticks = 0;
    while (ticks < kTicks) {
        GEvent e;
        waitForEvent(e);  // repaints, so each square shows as it is drawn
        if (e.getEventClass() != TIMER_EVENT) continue;  // mouse and keys
        gw.fillRect(10 + ticks * kSquareStep, 20, kSquareSize, kSquareSize);
        ticks++;
        std::cout << "tick " << ticks << std::endl;
    }
    gw.setColor("BLACK");
    gw.drawString("Done: click to quit.", 10, 90);
    std::cout << "Done: click in the window to quit." << std::endl;
    waitForClick();
    return 0;
}
