// thread-crash-then-gui-crash: a worker thread crashes, then a painter,
// which runs on the GUI thread, crashes as well.
#include <chrono>
#include <iostream>
#include <thread>

#include "gwindow.h"

namespace {

int* counter = nullptr;

void countFlushes(GWindow&) {
    ++*counter;  // reported
}

}  // namespace

void fillTable(int* table) {
    table[0] = 1;
}

int Main() {
    std::cout << "Filling the table..." << std::endl;
    std::thread(fillTable, nullptr).detach();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    GWindow window(200, 100);
    window.setPainter(countFlushes);
    window.fillRect(10, 10, 50, 50);
    pause(5000);
    return 0;
}
