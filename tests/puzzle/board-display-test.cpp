// board-display-test: the board's geometry, colours and pauses, read back from the
// offscreen buffer while the display runs on the program thread.
#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "error.h"
#include "gwindow-qt.h"
#include "puzzle-test-support.h"
#include "zintu-graphics.h"

using puzzletest::gridOf;

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kGray = 0x999999;
constexpr int kActive = 0x2222AA;
constexpr int kProvisional = 0xCCCCFF;
constexpr int kVeto = 0xFF4444;
constexpr int kMove = 0x44AA44;
constexpr int kShadow = 0xCCFFCC;

int pixel(const QImage& image, int x, int y) {
    int ratio = static_cast<int>(image.devicePixelRatio());
    return static_cast<int>(image.pixel(x * ratio, y * ratio) & 0xFFFFFF);
}

// What each pause saw: its length and the buffer as it stood.
struct PauseLog {
    std::vector<double> lengths;
    std::vector<QImage> buffers;
};
PauseLog pauseLog;

void recordPause(double milliseconds) {
    pauseLog.lengths.push_back(milliseconds);
    pauseLog.buffers.push_back(nuvik::bufferSnapshot());
}

class BoardDisplay : public testing::Test {
  protected:
    void SetUp() override {
        _errorsAreCatchable = true;
        pauseLog = PauseLog();
    }

    // The colour inside the marker of `pos`, near its top-left corner (clear of the glyph).
    int markerColor(const QImage& image, coord pos) {
        return pixel(image, markerLeft(pos) + 1, markerTop(pos) + 1);
    }
    int markerLeft(coord pos) {
        return static_cast<int>(display.getOriginX() + pos.col * display.getCellSize() + 8);
    }
    int markerTop(coord pos) {
        return static_cast<int>(display.getOriginY() + pos.row * display.getCellSize() + 8);
    }

    ZintuDisplay display{recordPause};
};

// A board of 13 columns by 9 rows of spaces, with cells of 36 pixels.
Grid<char> board13x9() {
    return gridOf({"             ", "             ", "             ", "             ",
                   "             ", "             ", "             ", "             ",
                   "             "});
}

}  // namespace

TEST_F(BoardDisplay, GeometryFollowsTheColumnCount) {
    struct Case {
        int rows, cols;
        double cellSize, originX, originY;
        std::string font;
    };
    const Case cases[] = {
        {9, 13, 36, 18, 90, "-Bold-25"},
        {10, 10, 46.8, 18, 18, "-Bold-32"},
        {10, 5, 93.6, 18, -216, "-Bold-65"},
    };
    GWindow probe;  // the same window, to read the font back
    for (const Case& c : cases) {
        Grid<char> grid;
        grid.resize(c.rows, c.cols);
        display.drawBoard(grid);
        EXPECT_DOUBLE_EQ(display.getCellSize(), c.cellSize) << c.cols;
        EXPECT_NEAR(display.getOriginX(), c.originX, 1e-9) << c.cols;
        EXPECT_NEAR(display.getOriginY(), c.originY, 1e-9) << c.cols;
        EXPECT_TRUE(probe.getFont().ends_with(c.font)) << probe.getFont();
    }
}

TEST_F(BoardDisplay, CellsAreFramedBoxesFourPixelsApartWithCentredCharacters) {
    display.drawBoard(gridOf({"IVX          "}));  // 13 columns: cells of 36, boxes of 32
    QImage image = nuvik::bufferSnapshot();
    // Row 0 lies at originY = (504 - 36) / 2 = 234. Box 0 has its corner at (20, 236) and
    // side 32; a shape of side 32 covers 33 pixels, so its frame runs x 20..52.
    EXPECT_EQ(pixel(image, 20, 250), kGray);
    EXPECT_EQ(pixel(image, 19, 250), kWhite);
    EXPECT_EQ(pixel(image, 35, 236), kGray);
    EXPECT_EQ(pixel(image, 52, 250), kGray);
    EXPECT_EQ(pixel(image, 53, 250), kWhite);  // the gap to the next box
    EXPECT_EQ(pixel(image, 56, 250), kGray);   // box 1 starts at 18 + 36 + 2

    // Each glyph is black and lies wholly inside its box, roughly centred.
    for (int col = 0; col < 3; col++) {
        int left = 20 + 36 * col, top = 236;
        int minX = 999, maxX = -1, minY = 999, maxY = -1;
        for (int y = top + 1; y < top + 31; y++) {
            for (int x = left + 1; x < left + 31; x++) {
                if (pixel(image, x, y) != 0x000000) continue;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
        ASSERT_GE(maxX, 0) << "no glyph in cell " << col;
        EXPECT_NEAR((minX + maxX) / 2.0, left + 16, 3) << col;
        EXPECT_NEAR((minY + maxY) / 2.0, top + 16, 4) << col;
    }
}

TEST_F(BoardDisplay, TrialWalkShowsNewestCellDarkAndOlderCellsLight) {
    display.drawBoard(board13x9());
    coord a{0, 0}, b{0, 1};
    display.provisonallyMove(a);
    QImage afterFirst = nuvik::bufferSnapshot();
    EXPECT_EQ(markerColor(afterFirst, a), kActive);
    EXPECT_EQ(markerColor(afterFirst, b), kWhite);  // only the new cell is drawn
    // The marker lies 6 pixels inside the box: the ring between them stays white.
    EXPECT_EQ(pixel(afterFirst, markerLeft(a) - 1, markerTop(a) + 5), kWhite);

    display.provisonallyMove(b);
    display.vetoProvisionalMove(b);
    display.eraseProvisionalMove(b);

    ASSERT_EQ(pauseLog.lengths, (std::vector<double>{20, 20, 20, 20}));
    const QImage& extended = pauseLog.buffers[1];
    EXPECT_EQ(markerColor(extended, a), kProvisional);
    EXPECT_EQ(markerColor(extended, b), kActive);
    EXPECT_EQ(markerColor(pauseLog.buffers[2], b), kVeto);
    const QImage& erased = pauseLog.buffers[3];
    EXPECT_EQ(markerColor(erased, b), kWhite);
    EXPECT_EQ(markerColor(erased, a), kProvisional);  // no cell left active
}

TEST_F(BoardDisplay, ErasingASecondVisitRedrawsTheFirst) {
    display.drawBoard(board13x9());
    coord a{4, 6}, b{4, 7};
    display.provisonallyMove(a);
    display.provisonallyMove(b);
    display.provisonallyMove(a);
    display.vetoProvisionalMove(a);
    display.eraseProvisionalMove(a);
    QImage image = nuvik::bufferSnapshot();
    EXPECT_EQ(markerColor(image, a), kProvisional);
    EXPECT_EQ(markerColor(image, b), kProvisional);
}

TEST_F(BoardDisplay, ReplayShadesANumeralUntilTheSpaceAfterItBlanksIt) {
    display.drawBoard(gridOf({" IV          "}));
    coord space{0, 0}, i{0, 1}, v{0, 2}, end{0, 3};
    display.officiallyMove(space);  // a space with nothing shaded yet
    display.officiallyMove(i);
    display.officiallyMove(v);
    display.officiallyMove(end);

    ASSERT_EQ(pauseLog.lengths, (std::vector<double>{100, 100, 100, 100}));
    EXPECT_EQ(markerColor(pauseLog.buffers[0], space), kMove);
    EXPECT_EQ(markerColor(pauseLog.buffers[1], space), kWhite);
    EXPECT_EQ(markerColor(pauseLog.buffers[1], i), kMove);
    EXPECT_EQ(markerColor(pauseLog.buffers[2], i), kShadow);
    EXPECT_EQ(markerColor(pauseLog.buffers[2], v), kMove);
    const QImage& atEnd = pauseLog.buffers[3];
    EXPECT_EQ(markerColor(atEnd, i), kWhite);
    EXPECT_EQ(markerColor(atEnd, v), kWhite);
    EXPECT_EQ(markerColor(atEnd, end), kMove);
    EXPECT_EQ(markerColor(nuvik::bufferSnapshot(), end), kWhite);
}

TEST_F(BoardDisplay, RedrawingTheBoardForgetsEverythingTheSearchDrew) {
    Grid<char> grid = gridOf({" IV", "XI ", "  L"});
    display.drawBoard(grid);
    QImage plain = nuvik::bufferSnapshot();
    display.provisonallyMove({0, 0});
    display.provisonallyMove({0, 1});
    display.vetoProvisionalMove({0, 1});
    display.officiallyMove({1, 1});
    display.drawBoard(grid);
    EXPECT_EQ(nuvik::bufferSnapshot(), plain);
    // The trial walk was forgotten too: the next trial cell is the only one drawn.
    display.provisonallyMove({2, 2});
    QImage image = nuvik::bufferSnapshot();
    EXPECT_EQ(markerColor(image, {0, 0}), kWhite);
    EXPECT_EQ(markerColor(image, {2, 2}), kActive);
}

TEST_F(BoardDisplay, CellWithTheZeroCharacterIsAnEmptyBox) {
    Grid<char> grid;
    grid.resize(1, 2);  // every cell holds the zero character
    grid[0][1] = 'X';
    display.drawBoard(grid);
    QImage image = nuvik::bufferSnapshot();
    // Cells of 234 pixels: count the black pixels inside each box, clear of its frame.
    auto blackPixelsIn = [&](int col) {
        int left = static_cast<int>(display.getOriginX()) + 234 * col + 4;
        int top = static_cast<int>(display.getOriginY()) + 4;
        int count = 0;
        for (int y = top; y < top + 226; y++) {
            for (int x = left; x < left + 226; x++)
                count += pixel(image, x, y) == 0;
        }
        return count;
    };
    EXPECT_EQ(blackPixelsIn(0), 0);
    EXPECT_GT(blackPixelsIn(1), 0);
}

TEST_F(BoardDisplay, PausesReachTheScreen) {
    ZintuDisplay shown;  // the window's own pause: flush, then sleep
    shown.drawBoard(gridOf({" I"}));
    int before = nuvik::flushCount();
    shown.provisonallyMove({0, 0});
    EXPECT_GT(nuvik::flushCount(), before);
}

// One column of `rows` cells, all "L" but the three in the middle, which hold I, V, X.
Grid<char> columnWithMiddle(int rows) {
    Grid<char> grid;
    grid.resize(rows, 1);
    for (int r = 0; r < rows; r++)
        grid[r][0] = 'L';
    grid[rows / 2 - 1][0] = 'I';
    grid[rows / 2][0] = 'V';
    grid[rows / 2 + 1][0] = 'X';
    return grid;
}

TEST_F(BoardDisplay, TallBoardShowsItsMiddleRowsWhateverItsLength) {
    // In a board of one column and an odd number of rows, the middle row always lies
    // at the same place (top 18): the window shows the same three rows, partly.
    display.drawBoard(columnWithMiddle(3));
    QImage three = nuvik::bufferSnapshot();
    EXPECT_EQ(pixel(three, 100, 16), kGray);   // the bottom of the row above the middle
    EXPECT_EQ(pixel(three, 100, 488), kGray);  // the top of the row below it
    for (int rows : {5, 4000001}) {
        display.drawBoard(columnWithMiddle(rows));
        EXPECT_EQ(nuvik::bufferSnapshot(), three) << rows << " rows";
    }

    // Markers on rows far outside the window draw nothing; the middle one shows.
    display.provisonallyMove({0, 0});
    display.provisonallyMove({4000000, 0});
    EXPECT_EQ(nuvik::bufferSnapshot(), three);
    display.provisonallyMove({2000000, 0});
    EXPECT_EQ(markerColor(nuvik::bufferSnapshot(), {2000000, 0}), kActive);
}

TEST_F(BoardDisplay, CellsTooSmallForAOnePointFontShowNoCharacters) {
    // From 328 columns on the font size comes to 0, which would mean the window's
    // default size: every glyph far larger than its cell, the board buried in black.
    // Text is not blended, so the 1-pixel font of 164 to 327 columns leaves no
    // pixel either; 163 columns get the smallest font that shows, 2 pixels.
    struct Case {
        int cols;
        bool showsCharacters;
    };
    for (Case c : {Case{100, true}, Case{163, true}, Case{328, false}, Case{1000, false}}) {
        Grid<char> grid;
        grid.resize(c.cols, c.cols);
        for (int r = 0; r < c.cols; r++) {
            for (int col = 0; col < c.cols; col++)
                grid[r][col] = 'X';
        }
        display.drawBoard(grid);
        QImage image = nuvik::bufferSnapshot();
        // Boxes are white and grey; any other pixel is a glyph's.
        int ink = 0;
        for (int y = 0; y < 504; y++) {
            for (int x = 0; x < 504; x++)
                ink += pixel(image, x, y) != kWhite && pixel(image, x, y) != kGray;
        }
        EXPECT_EQ(ink > 0, c.showsCharacters) << c.cols << " columns: " << ink;
    }
}
