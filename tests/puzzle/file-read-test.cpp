// file-read-test: the puzzle file format and the reader's reports on files it cannot use.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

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

TEST_F(ReadMaze, LargestDrawableBoardAndEmptyRowsAreAccepted) {
    std::string side = std::to_string(kMaxPuzzleSide);
    EXPECT_EQ(messageFor(write(side + " " + side + "\n0 0\n")), "");
    EXPECT_EQ(grid.numRows(), kMaxPuzzleSide);
    EXPECT_EQ(messageFor(write("5 0\n0 0\n")), "");
    EXPECT_EQ(grid.numRows(), 0);
}

TEST_F(ReadMaze, FilesItCannotUseAreReportedByName) {
    std::string cannotRead = "readMaze: Cannot read the size and start cell of puzzle file (";
    std::string cannotDraw = "readMaze: Cannot draw a board of ";
    struct Case {
        std::string content;
        std::string messageStart;
    };
    const Case cases[] = {
        {"", cannotRead},
        {"three by two\n0 0\n", cannotRead},
        {"3\n", cannotRead},
        {"3 2\n", cannotRead},
        {"3 2\nrow col\n", cannotRead},
        {"99999999999 2\n0 0\n", cannotRead},
        {std::string("\0\xff\x13\n\x01", 5), cannotRead},
        {"0 3\n0 0\n", cannotDraw + "0 columns and 3 rows"},
        {"0 0\n0 0\n", cannotDraw + "0 columns and 0 rows"},
        {"301 1\n0 0\n", cannotDraw + "301 columns and 1 rows"},
        {"1 2000000000\n0 0\n", cannotDraw + "1 columns and 2000000000 rows"},
        {"5 -1\n0 0\n", "Attempt to resize grid to invalid size (-1, 5)"},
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

TEST_F(ReadMaze, MissingFileAndFolderAreReported) {
    std::string missing = (dir / "no-such-puzzle.txt").string();
    EXPECT_EQ(messageFor(missing), "readMaze: Cannot open puzzle file (" + missing + ")");
    std::string message = messageFor(dir.string());
    EXPECT_TRUE(message.starts_with("readMaze: Cannot")) << message;
    EXPECT_TRUE(message.ends_with("(" + dir.string() + ")")) << message;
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
