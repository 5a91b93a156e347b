// abort: gives up when a check fails.
#include <cstdlib>
#include <iostream>

void checkPositive(int n) {
    if (n <= 0) std::abort();  // reported
}

int Main() {
    std::cout << "Checking the input..." << std::endl;
    checkPositive(-1);
    return 0;
}
