// hello: a first program on Nuvik. It draws in the graphics window, writes to
// the console, and ends when the window is clicked.
#include "gevents.h"
#include "gwindow.h"

#include <iostream>

int Main() {
    GWindow window(400, 300);
    window.setWindowTitle("Hello Nuvik");
    window.setColor("BLUE");
    window.fillOval(100, 40, 200, 200);
    window.setColor("BLACK");
    window.drawString("Click the window to quit.", 120, 275);
    std::cout << "Hello from Nuvik!" << std::endl;
    waitForClick();
    std::cout << "Goodbye." << std::endl;
    return 0;
}
