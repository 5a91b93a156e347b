// error-on-thread: a thread the program started reads past the end of its
// vector; nothing on that thread catches the error.
#include <iostream>
#include <thread>

#include "vector.h"

void fillSlots(Vector<int>& slots) {
    for (int i = 0; i <= slots.size(); i++) {
        slots[i] = i;  // reported
    }
}

int Main() {
    Vector<int> slots(4, 0);
    std::cout << "Filling the slots on a thread..." << std::endl;
    std::thread worker(fillSlots, std::ref(slots));
    worker.join();
    return 0;
}
