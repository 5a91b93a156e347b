// thread-two-faults: two worker threads follow null pointers at the same moment.
#include <atomic>
#include <iostream>
#include <thread>

namespace {

std::atomic<int> started{0};

}  // namespace

void scaleRow(int* row) {
    started.fetch_add(1);
    while (started.load() < 2) {
    }
    row[0] *= 2;  // reported
}

int Main() {
    std::cout << "Scaling two rows..." << std::endl;
    std::thread first(scaleRow, nullptr);
    std::thread second(scaleRow, nullptr);
    first.join();
    second.join();
    return 0;
}
