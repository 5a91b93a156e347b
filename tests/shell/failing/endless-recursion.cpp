// endless-recursion: a count down in steps of two that steps over zero.
#include <iostream>

int countDown(int n) {
    volatile char frame[64] = {};  // a stack frame of some size, as real ones have
    if (n == 0) return 0;
    frame[0] = static_cast<char>(n);
    return countDown(n - 2) + frame[0];  // reported
}

int Main() {
    std::cout << "Counting down..." << std::endl;
    std::cout << countDown(9) << std::endl;
    return 0;
}
