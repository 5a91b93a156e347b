// painter-crash: a painter, run on the GUI thread, that dereferences null.
#include <iostream>

#include "gwindow.h"

namespace {

int* counter = nullptr;

void countFlushes(GWindow&) {
    ++*counter;  // reported
}

}  // namespace

int Main() {
    std::cout << "Painting..." << std::endl;
    GWindow window(200, 100);
    window.setPainter(countFlushes);
    window.fillRect(10, 10, 50, 50);
    pause(5000);
    return 0;
}
