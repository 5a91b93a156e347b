// solve-test: zintu-solve's output lines and exit statuses, run as a real process.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "puzzle-test-support.h"
#include "testtime.h"
#include "zintu-puzzle-solution.h"

namespace {

// What one shell command left behind. `status` keeps -1 unless the shell ended by exiting, so a
// test that expects 0, 1 or 2 can't mistake a killed shell for a normal end.
struct SolverRun {
    std::string out;
    std::string err;
    int status = -1;
};

// Runs `command` through the shell, its standard output read through a pipe (unless
// the command sends it elsewhere) and its standard error through a file.
SolverRun runShell(const std::string& command) {
    // The name depends on the process id alone, so calls in one process share it. That works
    // because each call removes the file before it returns; two calls at the same time in one
    // process would mix their error output.
    std::string errFile =
        std::filesystem::temp_directory_path() / ("zintu-solve-err-" + std::to_string(getpid()));
    SolverRun run;
    // The redirection goes last and touches standard error only, so a `command` that ends in its
    // own ">/dev/full" or ">&-" keeps it. The command is not quoted: the shell splits it into
    // words.
    FILE* pipe = popen((command + " 2>" + errFile).c_str(), "r");
    std::array<char, 4096> buffer;
    size_t n;
    // Read until the pipe's end before closing it, or a command that prints more than the pipe
    // holds could not finish writing. Appending by count keeps zero bytes in the output.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), n);
    // pclose waits for the command and returns a wait status, not an exit status, hence the macros
    // on the next line.
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Opened only after pclose, when the command has ended and its error text is complete.
    std::ifstream errIn(errFile);
    std::stringstream err;
    // An empty file, the usual case for a good run, sets the fail bit on `err`, but str() still
    // gives "".
    err << errIn.rdbuf();
    run.err = err.str();
    std::remove(errFile.c_str());
    return run;
}

// `args` reaches the shell as it stands, so it may hold several words, options and redirections; a
// path with a space in it would be split.
SolverRun runSolver(const std::string& args) {
    return runShell(std::string(ZINTU_SOLVE) + " " + args);
}

// A folder of its own for the files a test makes, removed with it.
class ScratchFolder {
  public:
    // Create it only inside a running test: outside one, current_test_info() is null. The test's
    // name keeps the folders of tests in the same process apart.
    ScratchFolder()
        : path(std::filesystem::temp_directory_path() /
               ("zintu-solve-" + std::to_string(getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }

  private:
    std::filesystem::path path;
};

// A square board whose cell at distance d (in steps) from `centre` holds character
// d of `text`, repeated: rings that spell the text outward from the centre.
void writeRings(const std::string& path, int side, coord centre, const std::string& text) {
    // `text` must not be empty, as distances are taken modulo its length. Neighbouring cells
    // differ by one in distance, so every walk that steps outward spells the text in order.
    std::ofstream out(path);
    // The size line gives width then height, equal here, and the next line gives the start cell as
    // row then column. The search thus starts on the first character of `text`.
    out << side << ' ' << side << "\n" << centre.row << ' ' << centre.col << "\n";
    std::string line(side, ' ');
    for (int r = 0; r < side; r++) {
        for (int c = 0; c < side; c++)
            line[c] = text[(std::abs(r - centre.row) + std::abs(c - centre.col)) % text.size()];
        out << line << '\n';
    }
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
    // With a walk found, tried minus given up is the walk's length: 183 - 0 for the plain row, 240
    // - 57 = 183 for the reversed one. With none found the two counts are equal, as in 64 and 64.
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
        // Finding no solution is a result, not an error: status 1 comes with nothing on standard
        // error.
        EXPECT_EQ(run.err, "") << c.args;
    }
}

TEST(ZintuSolve, WalkListsOneCellPerLineFromTheStart) {
    SolverRun run = runSolver("--walk --stats " + data("row-reversed.txt"));
    ASSERT_EQ(run.status, 0);
    std::string expected = kFound + kZintuWord + "\ntried: 240\ngiven up: 57\n";
    // The reversed row is walked from column 182 down to 0, 183 lines in all, and the walk follows
    // the counts.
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

    // In turn: no arguments, an option without a file, an unknown option, and two files.
    for (const std::string& args :
         {std::string(), std::string("--stats"), "--bogus " + data("row.txt"),
          data("row.txt") + " " + data("row.txt")}) {
        SolverRun run = runSolver(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_TRUE(run.err.starts_with("Usage: zintu-solve")) << args;
    }
}

// A start cell off the board and a board beyond its file's bytes are unusable
// files, refused in the README's words before anything is searched or allocated.
TEST(ZintuSolve, StartCellsOffTheBoardAndHugeBoardsAreUnusable) {
    ScratchFolder folder;
    struct Case {
        std::string content;
        std::string error;
    };
    // Sizes read columns then rows, but start cells read row then column. Rows 2 and columns 1 in
    // the second and third cases are the first indices past the end, and the third also pins the
    // singular "row" and "column". The last file has 14 + 4 = 18 bytes for ten billion cells.
    const Case cases[] = {
        {"3 2\n-1 99\nXIV\nIVX\n",
         "zintu-solve: The start cell (row -1, column 99) lies outside the board of 2 rows and 3 "
         "columns"},
        {"3 2\n2 0\nXIV\nIVX\n",
         "zintu-solve: The start cell (row 2, column 0) lies outside the board of 2 rows and 3 "
         "columns"},
        {"1 1\n0 1\nI\n",
         "zintu-solve: The start cell (row 0, column 1) lies outside the board of 1 row and 1 "
         "column"},
        {"100000 100000\n0 0\n",
         "readMaze: Cannot read a board of 100000 columns and 100000 rows from a puzzle file of 18 "
         "bytes"},
    };
    for (const Case& c : cases) {
        const std::string path = folder.file("board.txt");
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the solver starts, and each case replaces the file of the one before.
        std::ofstream(path) << c.content;
        SolverRun run = runSolver(path);
        EXPECT_EQ(run.status, 2) << c.content;
        EXPECT_EQ(run.out, "") << c.content;
        EXPECT_EQ(run.err, "Error: " + c.error + " (" + path + ")\n") << c.content;
    }
}

TEST(ZintuSolve, LargeFieldEndsWithoutAWalk) {
    SolverRun run = runSolver("--stats " + data("field-300.txt"));
    EXPECT_EQ(run.status, 1);
    // Only the start is compared, so the counts may change without failing the test.
    EXPECT_TRUE(run.out.starts_with(kNotFound + "tried: ")) << run.out;
}

TEST(ZintuSolve, ThousandByThousandBoardsAreSolvedAndSearched) {
    ScratchFolder folder;
    // The text spelled outward from the bottom right corner: the walk runs north.
    std::string corner = folder.file("corner-1000.txt");
    writeRings(corner, 1000, {999, 999}, kZintuWord);
    // Rings without the "L" around the centre: no walk, many pairs given up.
    std::string field = folder.file("field-1000.txt");
    // The text is cut before its first "L", so no cell of the board holds one, however often the
    // rings repeat.
    writeRings(field, 1000, {500, 500}, kZintuWord.substr(0, kZintuWord.find('L')));

    // The time covers both solver runs but not the writing of the boards. It is printed, not
    // checked.
    auto started = std::chrono::steady_clock::now();
    SolverRun found = runSolver("--walk " + corner);
    SolverRun notFound = runSolver("--stats " + field);
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
    std::printf("two 1000 by 1000 boards solved in %.2f s\n", seconds.count());

    EXPECT_EQ(found.status, 0) << found.err;
    std::string spelled = kFound + kZintuWord + "\n";
    // An assertion that stops the test, because the substr below throws if the output is shorter
    // than `spelled`.
    ASSERT_TRUE(found.out.starts_with(spelled)) << found.out.substr(0, 400);
    EXPECT_TRUE(found.out.substr(spelled.size()).starts_with("999 999\n998 999\n"));
    // The last of 183 cells lies 182 steps north of row 999: 999 - 182 = 817.
    EXPECT_TRUE(found.out.ends_with("\n817 999\n"));
    EXPECT_EQ(notFound.status, 1) << notFound.err;
    EXPECT_TRUE(notFound.out.starts_with(kNotFound + "tried: ")) << notFound.out;
}

TEST(ZintuSolve, FifoIsRefusedAtOnce) {
    ScratchFolder folder;
    std::string fifo = folder.file("puzzle-fifo");
    // Nothing opens the FIFO for writing, so a plain blocking open for reading would wait forever.
    // Without the FIFO the solver would also exit with 2, but for a missing file.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A solver that waited for a writer would be stopped, with status 124.
    SolverRun run =
        runShell("timeout " + std::to_string(testtime::scaled(std::chrono::seconds(20)).count()) +
                 " " + std::string(ZINTU_SOLVE) + " " + fifo);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Error: readMaze: Cannot read puzzle file, which is not a regular file (" +
                           fifo + ")\n");
}

TEST(ZintuSolve, OutputThatCannotBeWrittenExitsWithTwo) {
    struct Case {
        std::string redirect;
        std::string reason;
    };
    // Every write to /dev/full fails for lack of space, while ">&-" starts the solver with
    // descriptor 1 closed.
    const Case cases[] = {
        {">/dev/full", "No space left on device"},
        {">&-", "Bad file descriptor"},  // standard output closed
    };
    for (const Case& c : cases) {
        SolverRun run = runSolver(data("row.txt") + " " + c.redirect);
        EXPECT_EQ(run.status, 2) << c.redirect;
        EXPECT_EQ(run.err, "Error: zintu-solve: Cannot write the results to standard output (" +
                               c.reason + ")\n")
            << c.redirect;
    }
}

// --help and --version are answered on standard output before any window could open:
// run with no display at all, both programs answer and end with status 0.
TEST(PuzzlePrograms, HelpAndVersionAnswerWithoutADisplay) {
    struct Case {
        std::string program;
        std::string path;
        std::string args;
        std::string outStart;
    };
    const std::string version = std::string(" ") + NUVIK_VERSION + "\n";
    // A request is answered without opening the file named beside it, or no-such.txt would give
    // status 2. Of two requests the first wins: "--version --help" prints the version.
    const Case cases[] = {
        {"zintu-solve", ZINTU_SOLVE, "--help", "Usage: zintu-solve [--stats] [--walk] FILE\n"},
        {"zintu-solve", ZINTU_SOLVE, "--stats --help no-such.txt", "Usage: zintu-solve"},
        {"zintu-solve", ZINTU_SOLVE, "--version", "zintu-solve" + version},
        {"zintu-puzzle", ZINTU_PUZZLE, "--help", "Usage: zintu-puzzle [FILE]\n"},
        {"zintu-puzzle", ZINTU_PUZZLE, "--version --help", "zintu-puzzle" + version},
    };
    // QT_QPA_PLATFORM goes too, since a platform such as "offscreen" would let a window open
    // without a display and hide the mistake this test looks for.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
    for (const Case& c : cases) {
        SolverRun run = runShell(noDisplay + c.path + " " + c.args);
        EXPECT_EQ(run.status, 0) << c.program << " " << c.args << ": " << run.err;
        EXPECT_TRUE(run.out.starts_with(c.outStart))
            << c.program << " " << c.args << ": " << run.out;
        EXPECT_EQ(run.err, "") << c.program << " " << c.args;
    }
    // After "--" the words are files, not requests.
    SolverRun file = runSolver("-- --help");
    EXPECT_EQ(file.status, 2);
    EXPECT_EQ(file.err, "Error: readMaze: Cannot open puzzle file (--help)\n");
}

TEST(PuzzlePrograms, UnusableCommandLinesAndUnwritableAnswersFail) {
    struct Case {
        std::string path;
        std::string args;
        int status;
        std::string err;
    };
    // The same failure ends zintu-puzzle with 1 and zintu-solve with 2, where 1 already means that
    // no solution was found. Two file names are refused with the usage line, before either file is
    // reported missing.
    const Case cases[] = {
        {ZINTU_PUZZLE, "--bogus", 1, "Error: Usage: zintu-puzzle [FILE]\n"},
        {ZINTU_PUZZLE, "a.txt b.txt", 1, "Error: Usage: zintu-puzzle [FILE]\n"},
        {ZINTU_PUZZLE, "--help >/dev/full", 1,
         "Error: zintu-puzzle: Cannot write to standard output (No space left on device)\n"},
        {ZINTU_SOLVE, "--version >/dev/full", 2,
         "Error: zintu-solve: Cannot write to standard output (No space left on device)\n"},
    };
    for (const Case& c : cases) {
        // env ends with the status of the program it runs, so `run.status` is the program's own.
        SolverRun run = runShell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + c.path +
                                 " " + c.args);
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_EQ(run.err, c.err) << c.args;
    }
}
