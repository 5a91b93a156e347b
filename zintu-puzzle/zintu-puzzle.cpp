// zintu-puzzle: the program's entry and body: read the puzzle, show the board, wait for a
// click, search with the board animating every step, report, and replay the walk found.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "error.h"
#include "gevents.h"
#include "grid.h"
#include "gwindow.h"
#include "mainwrapper.h"
#include "stack.h"
#include "startup.h"
#include "zintu-file-read.h"
#include "zintu-graphics.h"
#include "zintu-puzzle-solution.h"

namespace {

// The file named on the command line, read in place of kPuzzleFileName. (Not a copy of
// that constant: it lives in another file, whose statics may not be built yet.)
std::optional<std::string> puzzleFileArgument;

// A name given on the command line means the folder the program was started from, not
// the one the shell moves to before Main runs.
std::string resolveAgainstStartFolder(const std::string& name) {
    std::error_code failed;
    std::filesystem::path absolute = std::filesystem::absolute(name, failed);
    return failed ? name : absolute.string();
}

void replay(ZintuDisplay& display, const Grid<char>& grid, Stack<coord>& path) {
    while (!path.isEmpty()) {
        coord pos = path.pop();
        display.officiallyMove(pos);
        // Flushed at each step, so the text grows in step with the board.
        std::cout << grid.get(pos.row, pos.col) << std::flush;
    }
    std::cout << std::endl;
}

}  // namespace

int Main() {
    ZintuDisplay display;
    std::cout << "Welcome to the Zintu puzzle solver." << std::endl;
    Grid<char> grid;
    coord start{};
    readMaze(grid, start, puzzleFileArgument.value_or(kPuzzleFileName));
    display.drawBoard(grid);
    std::cout << "Click the mouse anywhere to begin!" << std::flush;
    waitForClick();
    std::cout << std::endl;

    Stack<coord> path;
    if (solutionExists(display, grid, kZintuWord, start, path)) {
        std::cout << "A solution was found.  Watch!" << std::endl << std::endl;
        pause(1000);
        display.drawBoard(grid);
        replay(display, grid, path);
    } else {
        std::cout << "No solution could be found." << std::endl;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 2) error("Usage: zintu-puzzle [FILE]");
    if (argc == 2) puzzleFileArgument = resolveAgainstStartFolder(argv[1]);
    _mainFlags = 3;
    startupMain(argc, argv);
}
