// puzzle-test-support: small helpers shared by the puzzle tests.
#pragma once

#include <initializer_list>
#include <string>

#include "grid.h"

namespace puzzletest {

/// The folder of the test puzzles made by scripts/make-puzzle.py.
inline std::string dataFile(const std::string& name) {
    return std::string(PUZZLE_DATA_DIR) + "/" + name;
}

/// A grid whose rows are the given strings, all of one length.
inline Grid<char> gridOf(std::initializer_list<std::string> rows) {
    Grid<char> grid;
    int nCols = rows.size() == 0 ? 0 : static_cast<int>(rows.begin()->size());
    grid.resize(static_cast<int>(rows.size()), nCols);
    int row = 0;
    for (const std::string& line : rows) {
        for (int col = 0; col < nCols; col++)
            grid[row][col] = line[col];
        row++;
    }
    return grid;
}

}  // namespace puzzletest
