// web-echo: a line typed while the program waits for a click is dropped; the
// one typed while it reads reaches std::cin.
#include <iostream>
#include <string>

#include "gevents.h"
#include "gwindow.h"

int Main() {
    GWindow window(100, 60);
    std::cout << "Click the window first." << std::endl;
    waitForClick();
    std::cout << "What is your name? ";
    std::string name;
    std::getline(std::cin, name);
    std::cout << "Hello, " << name << "." << std::endl;
    return 0;
}
