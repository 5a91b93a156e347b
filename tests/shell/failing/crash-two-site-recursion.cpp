// crash-two-site-recursion: a flood fill that never marks the cells it has
// been to, so its two calls go back and forth until the stack runs out.
#include <iostream>

#include "grid.h"

void fill(Grid<int>& cells, int row, int col) {
    if (!cells.inBounds(row, col) || cells[row][col] != 0) return;
    fill(cells, row, col + 1);  // reported
    fill(cells, row, col - 1);  // and back
}

int Main() {
    Grid<int> cells(4, 4);
    std::cout << "Filling the region..." << std::endl;
    fill(cells, 1, 1);  // started
    return 0;
}
