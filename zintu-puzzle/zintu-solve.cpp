// zintu-solve: the puzzle's search on the command line, without a window or pauses.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "error.h"
#include "zintu-command-line.h"
#include "zintu-file-read.h"
#include "zintu-puzzle-solution.h"
#include "zintu-search-tally.h"

namespace {

constexpr int kExitFound = 0;
constexpr int kExitNotFound = 1;
constexpr int kExitUnusable = 2;

const char* const kUsage = "Usage: zintu-solve [--stats] [--walk] FILE";

const char* const kHelp =
    "Usage: zintu-solve [--stats] [--walk] FILE\n"
    "Searches the Zintu puzzle in FILE for a walk that spells the Roman numerals I to XL,\n"
    "without a window, and prints whether one exists and the text it spells.\n"
    "\n"
    "  --stats    also print how many cells the search tried and gave up\n"
    "  --walk     also print the walk's cells, one \"row column\" line each\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Exit status: 0 when a walk exists, 1 when none does, 2 for an unusable file or\n"
    "command line, or output that could not be written.\n";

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

// "1 row", "2 rows".
std::string countOf(int count, const std::string& thing) {
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

// A start cell off the board makes the file unusable: no walk could begin there.
void checkStartCell(const Grid<char>& grid, coord start, const std::string& file) {
    if (start.row >= 0 && start.col >= 0 && start.row < grid.numRows() &&
        start.col < grid.numCols()) {
        return;
    }
    error("zintu-solve: The start cell (row " + std::to_string(start.row) + ", column " +
          std::to_string(start.col) + ") lies outside the board of " +
          countOf(grid.numRows(), "row") + " and " + countOf(grid.numCols(), "column") + " (" +
          file + ")");
}

// Runs the search and writes the outcome lines to `out`; returns the exit status.
int solve(const Options& options, std::ostream& out) {
    Grid<char> grid;
    coord start{};
    readMaze(grid, start, options.file);
    checkStartCell(grid, start, options.file);

    SearchTally tally;
    Stack<coord> path;
    bool found = solutionExists(tally, grid, kZintuWord, start, path);
    std::vector<coord> walk = walkOf(path);

    out << (found ? "A solution was found." : "No solution could be found.") << '\n';
    if (found) {
        for (const coord& pos : walk)
            out << grid.get(pos.row, pos.col);
        out << '\n';
    }
    if (options.stats) {
        out << "tried: " << tally.tried << '\n' << "given up: " << tally.givenUp << '\n';
    }
    if (options.walk) {
        for (const coord& pos : walk)
            out << pos.row << ' ' << pos.col << '\n';
    }
    return found ? kExitFound : kExitNotFound;
}

// Writes `text` to standard output; false, with the system's reason, when any of it
// could not be written (a full disk, a closed descriptor).
bool writeOutput(const std::string& text, std::string& reason) {
    errno = 0;
    std::cout << text << std::flush;
    if (std::cout) return true;
    reason = errno != 0 ? std::strerror(errno) : "the stream failed";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (auto status = answerInformationRequest(argc, argv, "zintu-solve", kHelp, kExitUnusable))
        return *status;
    Options options;
    if (!parseArguments(argc, argv, options)) {
        std::cerr << kUsage << std::endl;
        return kExitUnusable;
    }
    // Errors become exceptions, so that an unusable file gets its own exit status.
    _errorsAreCatchable = true;
    // The outcome is written in one piece at the end, so that a failure to write any
    // of it is seen and reported: an outcome that never reached its reader is none.
    std::ostringstream results;
    int status = kExitUnusable;
    try {
        status = solve(options, results);
    } catch (ErrorException& e) {
        std::cerr << "Error: " << e.getMessage() << std::endl;
        return kExitUnusable;
    }
    std::string reason;
    if (!writeOutput(results.str(), reason)) {
        std::cerr << "Error: zintu-solve: Cannot write the results to standard output (" << reason
                  << ")" << std::endl;
        return kExitUnusable;
    }
    return status;
}
