// crash-after-drawing: draws a blue square, shows it, then follows a null pointer.
#include <iostream>

#include "gwindow.h"

namespace {

int* counter = nullptr;

}  // namespace

int Main() {
    GWindow window(200, 100);
    window.setWindowTitle("Drawn before the crash");
    window.setColor("BLUE");
    window.fillRect(20, 20, 60, 60);
    pause(100);
    std::cout << "Drawn." << std::endl;
    return ++*counter;  // reported
}
