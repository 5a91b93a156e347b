// crash-while-drawing: a crash inside the drawing bracket, as a fault in the
// library's own drawing would be: the program thread dies holding the
// graphics lock while the GUI thread's flush of the last frame waits for it.
#include <chrono>
#include <iostream>
#include <thread>

#include "gplatform.h"  // Drawing
#include "gwindow.h"

namespace {

int* counter = nullptr;

int drawFrame() {
    nuvik::gplatform::Drawing drawing(nuvik::graphics::Surface::window());
    repaint();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the flush now waits
    return ++*counter;                                            // reported
}

}  // namespace

int Main() {
    GWindow window(200, 100);
    window.setWindowTitle("Crashed while drawing");
    window.setColor("BLUE");
    window.fillRect(20, 20, 60, 60);
    pause(100);
    std::cout << "Drawing..." << std::endl;
    return drawFrame();
}
