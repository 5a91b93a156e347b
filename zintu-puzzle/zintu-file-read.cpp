// zintu-file-read: the puzzle file reader.
#include "zintu-file-read.h"

#include <fstream>
#include <limits>

#include "error.h"
#include "strlib.h"

namespace {

void skipRestOfLine(std::istream& in) {
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

bool isDrawableSize(int nRows, int nCols) {
    return nCols >= 1 && nCols <= kMaxPuzzleSide && nRows >= 0 && nRows <= kMaxPuzzleSide;
}

// Reads one grid row a character at a time, so that a huge line without a line end
// costs no memory beyond the row itself.
void readGridRow(std::istream& in, Grid<char>& grid, int row) {
    int col = 0;
    for (; col < grid.numCols(); col++) {
        int ch = in.get();
        if (ch == std::char_traits<char>::eof() || ch == '\n') return;
        grid[row][col] = static_cast<char>(ch);
    }
    skipRestOfLine(in);
}

}  // namespace

void readMaze(Grid<char>& grid, coord& start, const std::string& filename) {
    std::ifstream in(filename);
    if (!in.is_open()) error("readMaze: Cannot open puzzle file (" + filename + ")");

    int nCols = 0;
    int nRows = 0;
    if (!(in >> nCols >> nRows)) {
        error("readMaze: Cannot read the size and start cell of puzzle file (" + filename + ")");
    }
    // A negative size is left to resize, which names both numbers.
    if (nRows >= 0 && nCols >= 0 && !isDrawableSize(nRows, nCols)) {
        error("readMaze: Cannot draw a board of " + integerToString(nCols) + " columns and " +
              integerToString(nRows) + " rows; a board has 1 to " +
              integerToString(kMaxPuzzleSide) + " columns and at most " +
              integerToString(kMaxPuzzleSide) + " rows (" + filename + ")");
    }
    grid.resize(nRows, nCols);
    skipRestOfLine(in);

    if (!(in >> start.row >> start.col)) {
        error("readMaze: Cannot read the size and start cell of puzzle file (" + filename + ")");
    }
    skipRestOfLine(in);

    for (int row = 0; row < grid.numRows(); row++) {
        readGridRow(in, grid, row);
    }
}
