// early-window-program: a window made before Main, at namespace scope, as an
// object or through a pointer (EARLY_WINDOW_POINTER). Main draws a red box on
// it, reports its size, saves it to the file EARLY_WINDOW_PICTURE names, if
// any, and waits for a click. EARLY_DRAW or EARLY_TIMER also use the library
// before main, which must end the program with an error.
#include "gevents.h"
#include "gwindow.h"

#include <cstdlib>
#include <iostream>

#ifdef EARLY_WINDOW_POINTER
GWindow* gw = new GWindow(300, 200);
#define WINDOW (*gw)
#else
GWindow gw(300, 200);
#define WINDOW gw
#endif

#ifdef EARLY_DRAW
const bool drawnEarly = (WINDOW.fillRect(0, 0, 10, 10), true);
#endif
#ifdef EARLY_TIMER
const bool timerEarly = (startIntervalTimer(100), true);
#endif

int Main() {
    WINDOW.setWindowTitle("Early window");
    WINDOW.setColor("red");
    WINDOW.fillRect(20, 20, 100, 60);
    std::cout << "window " << WINDOW.getWidth() << "x" << WINDOW.getHeight() << std::endl;
    if (const char* picture = std::getenv("EARLY_WINDOW_PICTURE")) WINDOW.saveWindowImage(picture);
    waitForClick();
    std::cout << "clicked" << std::endl;
    return 0;
}
