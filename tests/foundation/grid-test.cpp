// grid-test: Grid<T> sizing, bounds and checked access.
#include "grid.h"

#include <gtest/gtest.h>

#include <string>

#include "collection-inspector.h"
#include "errortest.h"

using GridTest = CatchableErrors;

TEST_F(GridTest, NewGridHasNoCells) {
    Grid<char> g;
    EXPECT_EQ(g.numRows(), 0);
    EXPECT_EQ(g.numCols(), 0);
    // A grid without cells holds a null pointer, so copying and resizing must cope with having no
    // old cells.
    EXPECT_EQ(CollectionInspector::cells(g), nullptr);
    EXPECT_FALSE(g.inBounds(0, 0));
}

TEST_F(GridTest, ResizeGivesZeroedCellsAndBounds) {
    Grid<char> g;
    g.resize(2, 3);
    for (int r = 0; r < 2; r++) {
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(g.get(r, c), '\0');
    }
    // The last valid index is one below each size: (1, 2) in a 2 by 3 grid.
    EXPECT_TRUE(g.inBounds(1, 2));
    EXPECT_FALSE(g.inBounds(2, 0));
    EXPECT_FALSE(g.inBounds(0, 3));
    EXPECT_FALSE(g.inBounds(-1, 0));
    EXPECT_FALSE(g.inBounds(0, -1));
}

TEST_F(GridTest, CellsAreRowMajorAndResizeDropsThem) {
    Grid<int> g(2, 3);
    g[1][0] = 7;
    g[0][2] = 5;
    // Cell (r, c) lies at r * numCols + c: (1, 0) at 1 * 3 + 0 = 3, and (0, 2) at 2.
    EXPECT_EQ(CollectionInspector::cells(g)[3], 7);
    EXPECT_EQ(CollectionInspector::cells(g)[2], 5);
    g.resize(3, 2);
    // Both shapes have six cells, and (1, 0) now lies at 1 * 2 + 0 = 2, where the 5 was: storage
    // kept without clearing would show it.
    EXPECT_EQ(g.get(1, 0), 0);
    EXPECT_EQ(g.numRows(), 3);
    EXPECT_EQ(g.numCols(), 2);
}

TEST_F(GridTest, ResizeToZeroIsAnEmptyGrid) {
    Grid<char> g(4, 4);
    // Zero is a valid size, unlike a negative one, and reports no error.
    g.resize(0, 0);
    EXPECT_EQ(g.numRows(), 0);
    EXPECT_FALSE(g.inBounds(0, 0));
}

TEST_F(GridTest, InvalidSizesAreReportedAndLeaveTheGridAlone) {
    // 65536 * 65536 is 2^32, which wraps to exactly 0 in 32 bits and could pass for an empty grid.
    struct Case {
        int rows, cols;
        const char* message;
    } cases[] = {
        {-1, 5, "Attempt to resize grid to invalid size (-1, 5)"},
        {5, -1, "Attempt to resize grid to invalid size (5, -1)"},
        {-3, -4, "Attempt to resize grid to invalid size (-3, -4)"},
        // 4.9e9 cells: formed in 32 bits this would wrap to a small count.
        {70000, 70000, "Attempt to resize grid to invalid size (70000, 70000)"},
        {65536, 65536, "Attempt to resize grid to invalid size (65536, 65536)"},
    };
    Grid<char> g(2, 2);
    g[1][1] = 'k';
    for (const Case& c : cases) {
        EXPECT_EQ(errorMessageOf([&] { g.resize(c.rows, c.cols); }), c.message);
        // The size must be refused before the old cells or dimensions change.
        EXPECT_EQ(g.numRows(), 2);
        EXPECT_EQ(g.get(1, 1), 'k');
    }
}

TEST_F(GridTest, RowIsCheckedOnlyWhenTheColumnIsApplied) {
    Grid<char> g(2, 3);
    auto row = g[5];  // no check yet
    EXPECT_EQ(errorMessageOf([&] { row[0]; }), "Grid index values out of range");
    EXPECT_EQ(errorMessageOf([&] { g[0][3]; }), "Grid index values out of range");
    EXPECT_EQ(errorMessageOf([&] { g[-1][0]; }), "Grid index values out of range");
    // get checks both indices at once and has a message of its own, unlike the two-step brackets
    // above.
    EXPECT_EQ(errorMessageOf([&] { g.get(5, 0); }), "get: Grid indices out of bounds");
    EXPECT_EQ(errorMessageOf([&] { g.get(0, 3); }), "get: Grid indices out of bounds");
}

TEST_F(GridTest, CopiesAreDeepAndIndependent) {
    Grid<std::string> g(2, 2);
    g[0][1] = "a";
    Grid<std::string> copy(g);
    copy[0][1] = "b";
    EXPECT_EQ(g.get(0, 1), "a");

    // The target starts larger, so assignment has to replace its dimensions as well as its cells.
    Grid<std::string> assigned(5, 5);
    assigned = g;
    EXPECT_EQ(assigned.numRows(), 2);
    EXPECT_EQ(assigned.get(0, 1), "a");
    g[0][1] = "c";
    EXPECT_EQ(assigned.get(0, 1), "a");
    const auto& same = assigned;
    // Self-assignment: releasing the target's cells before copying would destroy the source too.
    assigned = same;
    EXPECT_EQ(assigned.get(0, 1), "a");

    Grid<int> never;
    Grid<int> copyOfNever(never);
    EXPECT_EQ(copyOfNever.numRows(), 0);
}
