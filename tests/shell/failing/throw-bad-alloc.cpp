// throw-bad-alloc: a grid of cells far larger than any machine's memory.
#include <iostream>
#include <vector>

std::vector<double> makeCells(long count) {
    return std::vector<double>(static_cast<std::size_t>(count));  // reported
}

int Main() {
    std::cout << "Making the cells..." << std::endl;
    std::vector<double> cells = makeCells(1L << 44);
    std::cout << cells.size() << std::endl;
    return 0;
}
