// thread-null-write: a worker thread counts into a table that was never made.
#include <iostream>
#include <thread>

struct Tally {
    int* counts = nullptr;
};

void countWords(Tally& tally) {
    tally.counts[0] = 1;  // reported
}

int Main() {
    std::cout << "Starting the worker..." << std::endl;
    Tally tally;
    std::thread worker(countWords, std::ref(tally));
    worker.join();
    return 0;
}
