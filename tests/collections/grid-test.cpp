// grid-test: Grid<T> sizing, bounds, checked access, walks and text form.
#include "grid.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

#include "collection-inspector.h"
#include "error-detail.h"
#include "errortest.h"

using GridTest = CatchableErrors;

// Exercises Grid through its public calls, with CollectionInspector giving the raw cell array
// where storage itself matters. The fixture lets a reported error be caught and compared as text:
// errorMessageOf yields the plain message, errorReportOf the message followed by its detail in
// parentheses. Most failure cases are kept in small tables of input and expected text, and tests
// of failed calls also look at the grid afterwards, since a rejected call must leave it as it was.
TEST_F(GridTest, NewGridHasNoCells) {
    Grid<char> g;
    EXPECT_EQ(g.numRows(), 0);
    EXPECT_EQ(g.numCols(), 0);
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
    // In a 2 by 3 grid the last cell is (1,2); a row equal to the row count, a column equal to the
    // column count, and negative indices are outside.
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
    // With three columns, cell (1,0) is at 1 * 3 + 0 = 3 and cell (0,2) at 0 * 3 + 2 = 2.
    EXPECT_EQ(CollectionInspector::cells(g)[3], 7);
    EXPECT_EQ(CollectionInspector::cells(g)[2], 5);
    g.resize(3, 2);
    // In the new 3 by 2 shape, (1,0) is at index 2, where the old array held 5, so a 0 here shows
    // the cells were replaced and not just read in another shape.
    EXPECT_EQ(g.get(1, 0), 0);
    EXPECT_EQ(g.numRows(), 3);
    EXPECT_EQ(g.numCols(), 2);
}

TEST_F(GridTest, ResizeToZeroIsAnEmptyGrid) {
    Grid<char> g(4, 4);
    g.resize(0, 0);
    EXPECT_EQ(g.numRows(), 0);
    EXPECT_FALSE(g.inBounds(0, 0));
}

TEST_F(GridTest, InvalidSizesAreReportedAndLeaveTheGridAlone) {
    // 65536 by 65536 is exactly 2 to the power 32, which 32 bits turn into 0, so the product must
    // be formed in a wider type or the size would pass for an empty grid.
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
    // A marker in the last cell: it must still be there after each rejected resize.
    g[1][1] = 'k';
    for (const Case& c : cases) {
        EXPECT_EQ(errorMessageOf([&] { g.resize(c.rows, c.cols); }), c.message);
        EXPECT_EQ(g.numRows(), 2);
        EXPECT_EQ(g.get(1, 1), 'k');
    }
}

TEST_F(GridTest, RowIsCheckedOnlyWhenTheColumnIsApplied) {
    Grid<char> g(2, 3);
    // Indexing once gives a row object and not a cell, so a bad row number can be reported only
    // when the second index arrives.
    auto row = g[5];  // no check yet
    EXPECT_EQ(errorMessageOf([&] { row[0]; }), "Grid index values out of range");
    EXPECT_EQ(errorMessageOf([&] { g[0][3]; }), "Grid index values out of range");
    EXPECT_EQ(errorMessageOf([&] { g[-1][0]; }), "Grid index values out of range");
    EXPECT_EQ(errorMessageOf([&] { g.get(5, 0); }), "get: Grid indices out of bounds");
    EXPECT_EQ(errorMessageOf([&] { g.get(0, 3); }), "get: Grid indices out of bounds");
}

// A learner passes grids by constant reference: g[r][c] must read through it,
// checked as the writable form, and must not be assignable.
static int countLive(const Grid<bool>& g) {
    int live = 0;
    for (int r = 0; r < g.numRows(); r++)
        for (int c = 0; c < g.numCols(); c++)
            live += g[r][c] ? 1 : 0;
    return live;
}

TEST_F(GridTest, ConstantGridIsIndexedForReading) {
    Grid<bool> g(2, 3);
    g[1][2] = true;
    g[0][0] = true;
    EXPECT_EQ(countLive(g), 2);
    const Grid<bool>& view = g;
    // Equal addresses show that the constant form refers to the grid's own cell and does not
    // return a copy.
    EXPECT_EQ(&view[1][2], &g[1][2]);
    EXPECT_EQ(errorMessageOf([&] { view[2][0]; }), "Grid index values out of range");
    EXPECT_EQ(errorReportOf([&] { view[0][-1]; }),
              "Grid index values out of range (row 0, column -1, grid of 2 by 3)");
    static_assert(std::is_same_v<decltype(view[0][0]), const bool&>);
}

TEST_F(GridTest, CopiesAreDeepAndIndependent) {
    Grid<std::string> g(2, 2);
    g[0][1] = "a";
    Grid<std::string> copy(g);
    copy[0][1] = "b";
    EXPECT_EQ(g.get(0, 1), "a");

    Grid<std::string> assigned(5, 5);
    assigned = g;
    EXPECT_EQ(assigned.numRows(), 2);
    EXPECT_EQ(assigned.get(0, 1), "a");
    g[0][1] = "c";
    EXPECT_EQ(assigned.get(0, 1), "a");
    const auto& same = assigned;
    // Self-assignment through a second name: an assignment that freed its cells before copying
    // would lose "a" here.
    assigned = same;
    EXPECT_EQ(assigned.get(0, 1), "a");

    Grid<int> never;
    Grid<int> copyOfNever(never);
    EXPECT_EQ(copyOfNever.numRows(), 0);
}

TEST_F(GridTest, SizedWithAValueFillsEveryCell) {
    Grid<char> g(2, 3, '.');
    EXPECT_EQ(g.toString(), "{{'.', '.', '.'}, {'.', '.', '.'}}");
    g.fill('#');
    EXPECT_EQ(g.toString(), "{{'#', '#', '#'}, {'#', '#', '#'}}");
    // The sizing constructor must reject a bad size with the same message as resize.
    EXPECT_EQ(errorMessageOf([] { Grid<int> bad(-1, 2, 0); }),
              "Attempt to resize grid to invalid size (-1, 2)");
    Grid<std::string> never;
    never.fill("x");  // no cells, nothing to fill
    EXPECT_EQ(never.toString(), "{}");
}

TEST_F(GridTest, InitializerListGivesTheRowsTopFirst) {
    Grid<int> g = {{1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(g.numRows(), 2);
    EXPECT_EQ(g.numCols(), 3);
    EXPECT_EQ(g.get(0, 2), 3);
    EXPECT_EQ(g.get(1, 0), 4);
    Grid<int> one = {{7}};
    EXPECT_EQ(one.numRows(), 1);
    EXPECT_EQ(one.get(0, 0), 7);
    // Empty braces alone would select the default constructor, so the list type is spelled out to
    // reach the one taking rows.
    Grid<int> none(std::initializer_list<std::initializer_list<int>>{});
    EXPECT_EQ(none.numRows(), 0);
    EXPECT_EQ(none.numCols(), 0);
}

TEST_F(GridTest, RowsOfUnequalLengthAreReported) {
    // Each grid is built inside a function so that its constructor runs, and fails, within
    // errorReportOf. Rows are measured against row 0, even when row 0 is the empty one, as in the
    // last case.
    struct Case {
        std::function<void()> make;
        const char* report;
    } cases[] = {
        {[] {
             Grid<int> g = {{1, 2}, {3, 4, 5}};
         },
         "Grid: Attempt to create a grid from rows of unequal length (row 1 has 3 values, row 0 "
         "has 2)"},
        {[] {
             Grid<int> g = {{1, 2}, {3, 4}, {5}};
         },
         "Grid: Attempt to create a grid from rows of unequal length (row 2 has 1 values, row 0 "
         "has 2)"},
        {[] {
             Grid<char> g = {{}, {'a'}};
         },
         "Grid: Attempt to create a grid from rows of unequal length (row 1 has 1 values, row 0 "
         "has 0)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorReportOf(c.make), c.report);
}

TEST_F(GridTest, SetReplacesOneCellAndChecksBothIndices) {
    Grid<int> g(2, 3);
    g.set(1, 2, 9);
    g.set(0, 0, 1);
    EXPECT_EQ(g.toString(), "{{1, 0, 0}, {0, 0, 9}}");
    struct Case {
        int row, col;
        const char* detail;
    } cases[] = {
        {2, 0, "row 2, column 0, grid of 2 by 3"},
        {0, 3, "row 0, column 3, grid of 2 by 3"},
        {-1, 0, "row -1, column 0, grid of 2 by 3"},
        {0, -1, "row 0, column -1, grid of 2 by 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorReportOf([&] { g.set(c.row, c.col, 5); }),
                  std::string("set: Grid indices out of bounds (") + c.detail + ")");
    }
    // The same text as before the table ran: none of the four rejected calls wrote its 5 anywhere.
    EXPECT_EQ(g.toString(), "{{1, 0, 0}, {0, 0, 9}}");
}

TEST_F(GridTest, RangeForWalksTheCellsRowByRow) {
    Grid<int> g = {{1, 2, 3}, {4, 5, 6}};
    std::string walked;
    for (int cell : g)
        walked += std::to_string(cell);
    EXPECT_EQ(walked, "123456");
    // Walking by reference writes into the grid, so the last cell goes from 6 to 60.
    for (int& cell : g)
        cell *= 10;
    EXPECT_EQ(g.get(1, 2), 60);
    int cells = 0;
    for (int cell : Grid<int>()) {
        (void)cell;
        cells++;
    }
    EXPECT_EQ(cells, 0);
    // A constant grid must hand out constant references, or a walk could change it.
    static_assert(std::is_same_v<decltype(*std::declval<const Grid<int>&>().begin()), const int&>);
}

TEST_F(GridTest, EqualityNeedsTheSameShapeAndCells) {
    Grid<int> g = {{1, 2, 3}, {4, 5, 6}};
    EXPECT_TRUE(g == (Grid<int>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_TRUE(g != (Grid<int>{{1, 2, 3}, {4, 5, 7}}));
    EXPECT_TRUE(g != (Grid<int>{{1, 2}, {3, 4}, {5, 6}})) << "same cells in another shape";
    EXPECT_TRUE(Grid<int>() == Grid<int>(0, 0));
    // Neither grid has a cell, so comparing cells alone would call them equal; the dimensions have
    // to be compared too.
    EXPECT_TRUE(Grid<int>(2, 0) != Grid<int>(0, 2));
}

TEST_F(GridTest, PrintsRowsNested) {
    // Characters and strings print quoted and escaped, as in source code. A grid of 2 rows and 0
    // columns still prints its two empty rows, unlike a grid with no rows.
    struct Case {
        std::string printed, expected;
    } cases[] = {
        {nuvik::collections::textOf(Grid<int>{{1, 2}, {3, 4}}), "{{1, 2}, {3, 4}}"},
        {nuvik::collections::textOf(Grid<char>{{'a', 'b'}, {'\\', '\0'}}),
         "{{'a', 'b'}, {'\\\\', '\\000'}}"},
        {Grid<std::string>{{"x"}, {""}}.toString(), "{{\"x\"}, {\"\"}}"},
        {Grid<int>(2, 0).toString(), "{{}, {}}"},
        {Grid<int>().toString(), "{}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.printed, c.expected);
}
