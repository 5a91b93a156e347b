// painter-error: a painter, run on the GUI thread, that reads a bar's length
// from an empty vector; the program goes on without the painter.
#include <iostream>

#include "gwindow.h"
#include "vector.h"

namespace {

Vector<int> lengths;

void drawBars(GWindow& view) {
    view.fillRect(0, 0, lengths[0], 10);  // reported
}

}  // namespace

int Main() {
    std::cout << "Painting the bars..." << std::endl;
    GWindow window(200, 100);
    window.setPainter(drawBars);
    window.fillRect(10, 10, 50, 50);
    pause(1000);
    std::cout << "Still running." << std::endl;
    return 0;
}
