// thread-endless-recursion: a worker thread's search that never stops going deeper.
#include <iostream>
#include <thread>

int explore(int depth) {
    volatile char frame[64] = {};  // a stack frame of some size, as real ones have
    if (depth < 0) return 0;       // never: the depth only grows
    frame[0] = static_cast<char>(depth);
    return explore(depth + 1) + frame[0];  // reported
}

int Main() {
    std::cout << "Exploring on a worker..." << std::endl;
    std::thread worker([] { std::cout << explore(0) << std::endl; });
    worker.join();
    return 0;
}
