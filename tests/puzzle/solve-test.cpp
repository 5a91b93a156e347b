// solve-test: zintu-solve's output lines and exit statuses, run as a real process.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "puzzle-test-support.h"
#include "zintu-puzzle-solution.h"

namespace {

struct SolverRun {
    std::string out;
    std::string err;
    int status = -1;
};

SolverRun runSolver(const std::string& args) {
    std::string errFile =
        std::filesystem::temp_directory_path() / ("zintu-solve-err-" + std::to_string(getpid()));
    std::string command = std::string(ZINTU_SOLVE) + " " + args + " 2>" + errFile;
    SolverRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), n);
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream errIn(errFile);
    std::stringstream err;
    err << errIn.rdbuf();
    run.err = err.str();
    std::remove(errFile.c_str());
    return run;
}

std::string data(const std::string& name) {
    return puzzletest::dataFile(name);
}

const std::string kFound = "A solution was found.\n";
const std::string kNotFound = "No solution could be found.\n";

}  // namespace

TEST(ZintuSolve, PrintsOutcomeTextAndCounts) {
    struct Case {
        std::string args;
        std::string out;
        int status;
    };
    const Case cases[] = {
        {data("row.txt"), kFound + kZintuWord + "\n", 0},
        {"--stats " + data("row.txt"), kFound + kZintuWord + "\ntried: 183\ngiven up: 0\n", 0},
        {"--stats " + data("row-reversed.txt"),
         kFound + kZintuWord + "\ntried: 240\ngiven up: 57\n", 0},
        {data("walk-10-unsolvable.txt"), kNotFound, 1},
        {"--stats " + data("row-cut-40.txt"), kNotFound + "tried: 64\ngiven up: 64\n", 1},
    };
    for (const Case& c : cases) {
        SolverRun run = runSolver(c.args);
        EXPECT_EQ(run.out, c.out) << c.args;
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_EQ(run.err, "") << c.args;
    }
}

TEST(ZintuSolve, WalkListsOneCellPerLineFromTheStart) {
    SolverRun run = runSolver("--walk --stats " + data("row-reversed.txt"));
    ASSERT_EQ(run.status, 0);
    std::string expected = kFound + kZintuWord + "\ntried: 240\ngiven up: 57\n";
    for (int col = 182; col >= 0; col--)
        expected += "0 " + std::to_string(col) + "\n";
    EXPECT_EQ(run.out, expected);
}

TEST(ZintuSolve, UnusableFilesAndCommandLinesExitWithTwo) {
    SolverRun missing = runSolver(data("no-such.txt"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err,
              "Error: readMaze: Cannot open puzzle file (" + data("no-such.txt") + ")\n");

    for (const std::string& args :
         {std::string(), std::string("--stats"), "--bogus " + data("row.txt"),
          data("row.txt") + " " + data("row.txt")}) {
        SolverRun run = runSolver(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_TRUE(run.err.starts_with("Usage: zintu-solve")) << args;
    }
}

TEST(ZintuSolve, LargeFieldEndsWithoutAWalk) {
    SolverRun run = runSolver("--stats " + data("field-300.txt"));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.starts_with(kNotFound + "tried: ")) << run.out;
}
