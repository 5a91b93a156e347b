// file-read-test: the puzzle file format and the reader's reports on files it cannot use.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <string>

#include "error.h"
#include "puzzle-test-support.h"
#include "zintu-file-read.h"
#include "zintu-puzzle-solution.h"
#include "zintu-search-tally.h"

namespace {

class ReadMaze : public ::testing::Test {
  protected:
    void SetUp() override {
        _errorsAreCatchable = true;  // report through exceptions, as under the main wrapper
        dir = std::filesystem::temp_directory_path() /
              ("zintu-read-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string write(const std::string& content) {
        std::string path = (dir / "puzzle.txt").string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // The message readMaze reports for `path`, or "" when it reads the file.
    std::string messageFor(const std::string& path) {
        try {
            readMaze(grid, start, path);
        } catch (ErrorException& e) {
            return e.getMessage();
        }
        return "";
    }

    std::string row(int r) {
        std::string text;
        for (int c = 0; c < grid.numCols(); c++)
            text += grid.get(r, c);
        return text;
    }

    // The most memory the process has held so far, in KiB.
    static long peakResidentKiB() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    }

    std::filesystem::path dir;
    Grid<char> grid;
    coord start{-9, -9};
};

}  // namespace

TEST_F(ReadMaze, ReadsWidthThenHeightAndRowThenColumn) {
    readMaze(grid, start, write("4 2 cells across, then down\n0 3\nXI I\nV IX\n"));
    EXPECT_EQ(grid.numRows(), 2);
    EXPECT_EQ(grid.numCols(), 4);
    EXPECT_EQ(start, (coord{0, 3}));
    EXPECT_EQ(row(0), "XI I");
    EXPECT_EQ(row(1), "V IX");

    readMaze(grid, start, write("3 5\n4 0\nabc\ndef\nghi\njkl\nmno\n"));
    EXPECT_EQ(grid.numRows(), 5);
    EXPECT_EQ(grid.numCols(), 3);
    EXPECT_EQ(start, (coord{4, 0}));
    EXPECT_EQ(row(4), "mno");
}

TEST_F(ReadMaze, NumbersMaySpreadOverLinesAndTheirLineRestIsSkipped) {
    readMaze(grid, start, write("3\n\n  2 comment 9 9\n1\n   2  trailing words\nabc\ndef\n"));
    EXPECT_EQ(grid.numRows(), 2);
    EXPECT_EQ(start, (coord{1, 2}));
    EXPECT_EQ(row(0), "abc");
    EXPECT_EQ(row(1), "def");
}

TEST_F(ReadMaze, LinesLongerAreCutAndCellsNotSuppliedHoldZero) {
    readMaze(grid, start, write("3 4\n0 0\nabcdef\nx\n\n"));
    EXPECT_EQ(row(0), "abc");
    EXPECT_EQ(row(1), std::string("x\0\0", 3));
    EXPECT_EQ(row(2), std::string(3, '\0'));
    EXPECT_EQ(row(3), std::string(3, '\0'));  // no line at all
}

TEST_F(ReadMaze, CarriageReturnIsOnlyACharacterPastTheLastColumn) {
    readMaze(grid, start, write("2 3\r\n1 1\r\nab\r\nc\r\n I\r\n"));
    EXPECT_EQ(start, (coord{1, 1}));
    EXPECT_EQ(row(0), "ab");
    EXPECT_EQ(row(1), "c\r");  // a short line keeps its carriage return as a cell
    EXPECT_EQ(row(2), " I");
}

TEST_F(ReadMaze, AnyByteIsACell) {
    readMaze(grid, start, write(std::string("3 1\n0 0\n\xff\0\x7f\n", 12)));
    EXPECT_EQ(row(0), std::string("\xff\0\x7f", 3));
}

TEST_F(ReadMaze, BoardsOfAnySizeTheGridHoldsAreRead) {
    struct Case {
        int cols, rows;
    };
    const Case cases[] = {{301, 1}, {2, 301}, {1000, 1000}, {1, 5000}, {0, 3}, {0, 0}, {5, 0}};
    for (const Case& c : cases) {
        // Each row holds its row number's last digit, and the last column an "X".
        std::string content = std::to_string(c.cols) + " " + std::to_string(c.rows) + "\n0 0\n";
        for (int r = 0; r < c.rows; r++) {
            std::string line(c.cols, static_cast<char>('0' + r % 10));
            if (c.cols > 0) line.back() = 'X';
            content += line + "\n";
        }
        ASSERT_EQ(messageFor(write(content)), "") << c.cols << " by " << c.rows;
        EXPECT_EQ(grid.numCols(), c.cols);
        EXPECT_EQ(grid.numRows(), c.rows);
        if (c.cols == 0 || c.rows == 0) continue;
        int lastRow = c.rows - 1;
        EXPECT_EQ(grid.get(lastRow, 0), c.cols == 1 ? 'X' : '0' + lastRow % 10);
        EXPECT_EQ(grid.get(lastRow, c.cols - 1), 'X');
    }
}

TEST_F(ReadMaze, FilesItCannotUseAreReportedByName) {
    std::string cannotRead = "readMaze: Cannot read the size and start cell of puzzle file (";
    struct Case {
        std::string content;
        std::string messageStart;
    };
    const Case cases[] = {
        {"", cannotRead},
        {"three by two\n0 0\n", cannotRead},
        {"3\n", cannotRead},
        {"3 2\n", cannotRead},
        {"4001 4000\n0 0\n",
         "readMaze: Cannot read a board of 4001 columns and 4000 rows from a puzzle file of 14 "
         "bytes ("},
        {"3 2\nrow col\n", cannotRead},
        {"99999999999 2\n0 0\n", cannotRead},
        {std::string("\0\xff\x13\n\x01", 5), cannotRead},
        {"5 -1\n0 0\n", "Attempt to resize grid to invalid size (-1, 5)"},
        // More cells than an int counts, from a small file: refused as any board
        // beyond its file's bytes is.
        {"50000 50000\n0 0\n",
         "readMaze: Cannot read a board of 50000 columns and 50000 rows from a puzzle file of 16 "
         "bytes ("},
        {"-4 2000000000\n0 0\n", "Attempt to resize grid to invalid size (2000000000, -4)"},
    };
    for (const Case& c : cases) {
        std::string path = write(c.content);
        std::string message = messageFor(path);
        EXPECT_TRUE(message.starts_with(c.messageStart)) << message;
        if (c.messageStart.starts_with("readMaze")) {
            EXPECT_TRUE(message.ends_with("(" + path + ")")) << message;
        }
    }
}

TEST_F(ReadMaze, BoardWithMoreCellsThanItsFileHasBytesIsRefusedBeforeAllocating) {
    readMaze(grid, start, write("4 2\n0 3\nXI I\nV IX\n"));
    long peakBefore = peakResidentKiB();
    std::string path = write("50000 40000\n0 0\n");  // two billion cells in 16 bytes
    EXPECT_EQ(messageFor(path),
              "readMaze: Cannot read a board of 50000 columns and 40000 rows from a puzzle "
              "file of 16 bytes (" +
                  path + ")");
    EXPECT_LT(peakResidentKiB() - peakBefore, 64 * 1024);
    // The grid was not resized: it still holds the board read before.
    EXPECT_EQ(grid.numRows(), 2);
    EXPECT_EQ(row(1), "V IX");
}

// A file cut short reads as a board whose missing rows hold zero cells, up to
// 16 million cells; a larger board needs a file with a byte for each cell.
TEST_F(ReadMaze, ShortFileIsABoardUnlessLargeBeyondItsBytes) {
    readMaze(grid, start, write("2 301\n0 0\nXI\n"));
    EXPECT_EQ(grid.numRows(), 301);
    EXPECT_EQ(grid.numCols(), 2);
    EXPECT_EQ(row(0), "XI");
    EXPECT_EQ(row(1), std::string(2, '\0'));
    EXPECT_EQ(row(300), std::string(2, '\0'));

    readMaze(grid, start, write("4000 4000\n0 0\nXI\n"));  // 16 million cells in 17 bytes
    EXPECT_EQ(grid.numRows(), 4000);
    EXPECT_EQ(grid.numCols(), 4000);
    EXPECT_EQ(grid.get(0, 1), 'I');
    EXPECT_EQ(grid.get(3999, 3999), '\0');

    std::string path = write("4001 4000\nXI\n");
    EXPECT_EQ(messageFor(path),
              "readMaze: Cannot read a board of 4001 columns and 4000 rows from a puzzle "
              "file of 13 bytes (" +
                  path + ")");

    // As many bytes as cells, past the rows that are read: the board is read.
    const std::string header = "4001 4000\n0 0\nXI\n";
    const std::size_t cells = 4001 * 4000;
    EXPECT_EQ(messageFor(write(header + std::string(cells - header.size(), '\n'))), "");
    EXPECT_EQ(grid.numCols(), 4001);
    EXPECT_EQ(grid.get(0, 0), 'X');
    EXPECT_EQ(grid.get(1, 0), '\0');
    EXPECT_TRUE(messageFor(write(header + std::string(cells - header.size() - 1, '\n')))
                    .starts_with("readMaze: Cannot read a board of 4001 columns and 4000 rows"));
}

TEST_F(ReadMaze, MissingFileIsReported) {
    std::string missing = (dir / "no-such-puzzle.txt").string();
    EXPECT_EQ(messageFor(missing), "readMaze: Cannot open puzzle file (" + missing + ")");
}

TEST_F(ReadMaze, AnythingButARegularFileIsRefusedAtOnce) {
    std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/null"), dir.string()}) {
        // Run aside, so that a reader stuck on the FIFO can be released and reported.
        auto reading = std::async(std::launch::async, [&] { return messageFor(path); });
        if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
            ADD_FAILURE() << "readMaze blocked on " << path;
        }
        EXPECT_EQ(reading.get(),
                  "readMaze: Cannot read puzzle file, which is not a regular file (" + path + ")");
    }
}

TEST_F(ReadMaze, RandomFilesAreReadOrReportedAndSearchedWithoutFailing) {
    // Seeded noise: a plausible header over random cells, or random bytes throughout.
    std::mt19937 random(20261224);
    const std::string alphabet = " IVXL\r\n\t.0123456789-";
    for (int round = 0; round < 300; round++) {
        std::string content;
        if (round % 2 == 0) {
            content = std::to_string(random() % 40) + " " + std::to_string(random() % 40) + "\n" +
                      std::to_string(static_cast<int>(random() % 50) - 5) + " " +
                      std::to_string(static_cast<int>(random() % 50) - 5) + "\n";
        }
        int length = static_cast<int>(random() % 2000);
        for (int i = 0; i < length; i++) {
            content += round % 4 == 1 ? static_cast<char>(random() % 256)
                                      : alphabet[random() % alphabet.size()];
        }
        std::string message = messageFor(write(content));
        if (!message.empty()) continue;  // reported; the test is that nothing else happens
        SearchTally tally;
        Stack<coord> path;
        if (solutionExists(tally, grid, kZintuWord, start, path)) {
            EXPECT_EQ(path.size(), 183);
        }
    }
}
