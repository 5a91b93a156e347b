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
#include "zintu-command-line.h"
#include "zintu-file-read.h"
#include "zintu-graphics.h"
#include "zintu-puzzle-solution.h"

#ifndef ZINTU_PUZZLE_DATA_FROM_PROGRAM
#error "ZINTU_PUZZLE_DATA_FROM_PROGRAM names the installed puzzle's folder from the program's"
#endif

namespace {

const char* const kUsage = "Usage: zintu-puzzle [FILE]";

const char* const kHelp =
    "Usage: zintu-puzzle [FILE]\n"
    "Shows the Zintu puzzle in a window, waits for a click, and animates the search for a\n"
    "walk that spells the Roman numerals I to XL, then replays the walk it found. FILE is\n"
    "the puzzle to read; without it the program reads zintu-puzzle.txt from its own folder,\n"
    "or else the puzzle installed with it.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "With NOCONSOLE set, the standard streams stay on the terminal instead of the console\n"
    "window, and zintu-puzzle.txt is looked for in the current folder first.\n";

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

// The one file the command line names, if any; ends the process with the usage line
// for an unknown option or a second file.
std::optional<std::string> puzzleFileFrom(int argc, char** argv) {
    std::optional<std::string> file;
    bool optionsEnded = false;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if ((!optionsEnded && arg.size() > 1 && arg[0] == '-') || file) {
            error(kUsage);
        } else {
            file = resolveAgainstStartFolder(arg);
        }
    }
    return file;
}

// The puzzle read when the command line names none: the one in the working folder (the
// program's own in console mode), else the one installed for the program.
std::string defaultPuzzleFile() {
    std::error_code failed;
    if (std::filesystem::exists(kPuzzleFileName, failed)) return kPuzzleFileName;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) return kPuzzleFileName;
    std::filesystem::path installed =
        program.parent_path() / ZINTU_PUZZLE_DATA_FROM_PROGRAM / kPuzzleFileName;
    return std::filesystem::exists(installed, failed) ? installed.lexically_normal().string()
                                                      : kPuzzleFileName;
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
    readMaze(grid, start, puzzleFileArgument ? *puzzleFileArgument : defaultPuzzleFile());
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
    // Answered before the shell starts, so that no window opens for them.
    if (auto status = answerInformationRequest(argc, argv, "zintu-puzzle", kHelp, 1))
        return *status;
    puzzleFileArgument = puzzleFileFrom(argc, argv);
    _mainFlags = 3;
    startupMain(argc, argv);
}
