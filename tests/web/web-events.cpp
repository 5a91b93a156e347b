// web-events: the page's input and timers reach the event queue: three ticks
// of an interval timer, a key pressed with Shift (its code, its modifier bit,
// isKeyDown while it is held and after its release), and a click's place.
#include <iostream>

#include "gevents.h"
#include "gwindow.h"

namespace {

// Waits for a key event of `type`, dropping the others.
GKeyEvent nextKey(KeyEventType type) {
    GKeyEvent key;
    do {
        waitForEvent(key);
    } while (key.getEventType() != type);
    return key;
}

}  // namespace

int Main() {
    GWindow window(200, 120);
    startIntervalTimer(20, 3);
    int ticks = 0;
    while (ticks < 3) {
        GEvent event;
        waitForEvent(event);
        if (event.getEventClass() == TIMER_EVENT) ticks++;
    }
    std::cout << "ticks: " << ticks << std::endl;
    const GKeyEvent pressed = nextKey(KEY_PRESSED);
    const int key = pressed.getKey();
    std::cout << "pressed " << key << " shift " << ((pressed.getModifiers() & SHIFT_DOWN) != 0)
              << " down " << isKeyDown(key) << std::endl;
    nextKey(KEY_RELEASED);
    std::cout << "released, down " << isKeyDown(key) << std::endl;
    GMouseEvent click;
    waitForClick(click);
    std::cout << "clicked at " << click.getX() << "," << click.getY() << std::endl;
    return 0;
}
