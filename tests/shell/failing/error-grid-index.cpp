// error-grid-index: a cell marked one row below a 4 by 4 board.
#include <iostream>

#include "grid.h"

void markCell(Grid<int>& board, int row, int col) {
    board[row][col] = 1;  // reported
}

int Main() {
    Grid<int> board(4, 4);
    std::cout << "Marking the cells..." << std::endl;
    markCell(board, 3, 0);
    markCell(board, 5, 0);
    return 0;
}
