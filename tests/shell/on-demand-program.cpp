// on-demand-program: whether the window system's libraries are loaded, from a
// program that prints first and then, with the argument "window", opens a
// window: it prints "qt before: yes|no", and after the window "qt after: ...".
#include <fstream>
#include <iostream>
#include <string>

#include "gwindow.h"

namespace {

bool qtLoaded() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("libQt6Core") != std::string::npos) return true;
    }
    return false;
}

const char* yesNo(bool answer) {
    return answer ? "yes" : "no";
}

}  // namespace

int main(int argc, char** argv);

int Main() {
    std::cout << "qt before: " << yesNo(qtLoaded()) << std::endl;
    std::ifstream arguments("/proc/self/cmdline");
    std::string program, mode;
    std::getline(arguments, program, '\0');
    std::getline(arguments, mode, '\0');
    if (mode != "window") return 0;
    GWindow window(200, 100);
    window.fillRect(10, 10, 50, 20);
    window.repaint();
    std::cout << "qt after: " << yesNo(qtLoaded()) << std::endl;
    window.close();
    return 0;
}
