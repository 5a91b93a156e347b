// puzzle fuzz target: arbitrary bytes as the puzzle file through readMaze, then the path
// search on whatever was read, with every walk it reports checked against the grid.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz-support.h"
#include "strlib.h"
#include "zintu-file-read.h"
#include "zintu-puzzle-solution.h"

namespace {

char puzzlePath[64];

// The search's display, which shows nothing.
struct NoDisplay {
    void provisonallyMove(const coord&) {}
    void vetoProvisionalMove(const coord&) {}
    void eraseProvisionalMove(const coord&) {}
};

void writePuzzleFile(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(puzzlePath, "wb");
    if (file == nullptr) fuzz::fail(__FILE__, __LINE__, "cannot write the puzzle file");
    bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written) fuzz::fail(__FILE__, __LINE__, "short write");
}

// A reported walk starts at `start`, steps to a neighbour each time and spells the text.
void checkWalk(const Grid<char>& grid, const coord& start, Stack<coord> path) {
    FUZZ_CHECK(path.size() == static_cast<int>(kZintuWord.size()));
    coord previous{};
    for (std::size_t i = 0; !path.isEmpty(); i++) {
        coord cell = path.pop();
        FUZZ_CHECK(grid.inBounds(cell.row, cell.col));
        FUZZ_CHECK(grid.get(cell.row, cell.col) == kZintuWord[i]);
        if (i == 0) {
            FUZZ_CHECK(cell.row == start.row && cell.col == start.col);
        } else {
            int steps = std::abs(cell.row - previous.row) + std::abs(cell.col - previous.col);
            FUZZ_CHECK(steps == 1);
        }
        previous = cell;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::snprintf(puzzlePath, sizeof puzzlePath, "/tmp/nuvik-fuzz-puzzle-%d.txt",
                  static_cast<int>(getpid()));
    std::atexit([] { std::remove(puzzlePath); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::catchErrors();
    writePuzzleFile(data, size);
    Grid<char> grid;
    coord start{};
    bool failed;
    std::string message = fuzz::errorMessageOf([&] { readMaze(grid, start, puzzlePath); }, failed);
    if (failed) {
        FUZZ_CHECK(startsWith(message, "readMaze: ") ||
                   startsWith(message, "Attempt to resize grid to invalid size ("));
        return 0;
    }
    FUZZ_CHECK(grid.numCols() >= 0 && grid.numRows() >= 0);
    NoDisplay display;
    Stack<coord> path;
    if (solutionExists(display, grid, kZintuWord, start, path)) checkWalk(grid, start, path);
    return 0;
}
