// zintu-solve: the puzzle's search on the command line, without a window or pauses.
#include <iostream>
#include <string>
#include <vector>

#include "error.h"
#include "zintu-file-read.h"
#include "zintu-puzzle-solution.h"
#include "zintu-search-tally.h"

namespace {

constexpr int kExitFound = 0;
constexpr int kExitNotFound = 1;
constexpr int kExitUnusable = 2;

const char* const kUsage = "Usage: zintu-solve [--stats] [--walk] FILE";

struct Options {
    bool stats = false;
    bool walk = false;
    std::string file;
};

// Fills options from the command line; false when it cannot be understood.
bool parseArguments(int argc, char** argv, Options& options) {
    bool haveFile = false;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--walk") {
            options.walk = true;
        } else if (arg == "--") {
            if (i + 2 != argc || haveFile) return false;
            options.file = argv[i + 1];
            return true;
        } else if (arg.starts_with("-") || haveFile) {
            return false;
        } else {
            options.file = arg;
            haveFile = true;
        }
    }
    return haveFile;
}

// The walk in order from the start cell.
std::vector<coord> walkOf(Stack<coord> path) {
    std::vector<coord> walk;
    while (!path.isEmpty())
        walk.push_back(path.pop());
    return walk;
}

int solve(const Options& options) {
    Grid<char> grid;
    coord start{};
    readMaze(grid, start, options.file);

    SearchTally tally;
    Stack<coord> path;
    bool found = solutionExists(tally, grid, kZintuWord, start, path);
    std::vector<coord> walk = walkOf(path);

    std::cout << (found ? "A solution was found." : "No solution could be found.") << '\n';
    if (found) {
        for (const coord& pos : walk)
            std::cout << grid.get(pos.row, pos.col);
        std::cout << '\n';
    }
    if (options.stats) {
        std::cout << "tried: " << tally.tried << '\n' << "given up: " << tally.givenUp << '\n';
    }
    if (options.walk) {
        for (const coord& pos : walk)
            std::cout << pos.row << ' ' << pos.col << '\n';
    }
    return found ? kExitFound : kExitNotFound;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseArguments(argc, argv, options)) {
        std::cerr << kUsage << std::endl;
        return kExitUnusable;
    }
    // Errors become exceptions, so that an unusable file gets its own exit status.
    _errorsAreCatchable = true;
    try {
        return solve(options);
    } catch (ErrorException& e) {
        std::cout.flush();
        std::cerr << "Error: " << e.getMessage() << std::endl;
        return kExitUnusable;
    }
}
