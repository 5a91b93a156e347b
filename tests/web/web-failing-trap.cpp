// web-failing-trap: a trap (an integer division by zero), reported in the
// page's console with the program's functions.
#include <iostream>

namespace {

volatile int divisor = 0;

int cellsPerRow(int cells) {
    return cells / divisor;
}

// Called through a pointer the optimiser cannot see through, so that the
// division keeps a frame of its own.
int (*volatile divide)(int) = cellsPerRow;

}  // namespace

int Main() {
    std::cout << "dividing" << std::endl;
    std::cout << divide(504) << std::endl;
    return 0;
}
