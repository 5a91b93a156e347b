// grid: Grid<T>, a two-dimensional array of fixed shape with checked access.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>

#include "error.h"
#include "private/sequencetext.h"

/**
 * A two-dimensional array of `numRows()` by `numCols()` cells, row-major in
 * one owned heap array. A new grid has no cells until `resize`.
 *
 * `grid[row][col]` checks both indices when the column is applied;
 * `get(row, col)` checks them at once. Range-for walks the cells in
 * row-major order: the first row from left to right, then the next.
 */
template <typename T>
class Grid {
  public:
    /// The cell type.
    using value_type = T;
    /// Walks the cells in row-major order, for reading and writing.
    using iterator = T*;
    /// Walks the cells in row-major order, for reading.
    using const_iterator = const T*;

    /// A grid of 0 rows and 0 columns.
    Grid();

    /// A grid of `nRows` by `nCols` value-initialised cells, checked as `resize`.
    Grid(int nRows, int nCols);

    /// A grid of `nRows` by `nCols` cells, each a copy of `value`; checked as `resize`.
    Grid(int nRows, int nCols, T value);

    /**
     * A grid of the listed rows, top row first: `Grid<int> g = {{1, 2}, {3, 4}};`
     * is 2 by 2. Rows of different lengths report "Grid: Attempt to create a
     * grid from rows of unequal length".
     */
    Grid(std::initializer_list<std::initializer_list<T>> rows);

    /// A deep copy of `src`.
    Grid(const Grid& src);

    /// Replaces the cells and shape by a deep copy of `src`.
    Grid& operator=(const Grid& src);

    /// Frees the cells.
    ~Grid();

    /**
     * Replaces every cell by a value-initialised `T` in a grid of `nRows` by
     * `nCols`. A negative size, or one whose cell count cannot be held, is
     * reported as "Attempt to resize grid to invalid size (nRows, nCols)".
     */
    void resize(int nRows, int nCols);

    /// The number of rows.
    int numRows() const;

    /// The number of columns.
    int numCols() const;

    /// True when (row, col) is a cell of the grid.
    bool inBounds(int row, int col) const;

    /// A copy of the cell (row, col); outside the grid reports
    /// "get: Grid indices out of bounds".
    T get(int row, int col) const;

    /// Replaces the cell (row, col) by `value`; outside the grid reports
    /// "set: Grid indices out of bounds".
    void set(int row, int col, T value);

    /// Makes every cell a copy of `value`.
    void fill(T value);

    /// True when both have the same shape and equal cells (`!=` is its negation).
    bool operator==(const Grid& other) const;

    /// The text `operator<<` writes, such as "{{1, 2}, {3, 4}}".
    std::string toString() const;

    /// Writes the rows as "{{1, 2}, {3, 4}}", each as a vector prints.
    friend std::ostream& operator<<(std::ostream& out, const Grid& g) { return g.writeRows(out); }

    /// The first cell, (0, 0).
    iterator begin();

    /// Past the last cell.
    iterator end();

    /// The first cell, for reading.
    const_iterator begin() const;

    /// Past the last cell, for reading.
    const_iterator end() const;

    /// One row of a grid, indexed by column.
    class GridRow {
      public:
        /// The row `rowIndex` of `*grid`, checked when a column is applied.
        GridRow(Grid* grid, int rowIndex);

        /// The cell at this row and column `col`; outside the grid reports
        /// "Grid index values out of range".
        T& operator[](int col);

      private:
        Grid* gridPtr;
        int row;
    };

    /// One row of a constant grid, indexed by column for reading.
    class ConstGridRow {
      public:
        /// The row `rowIndex` of `*grid`, checked when a column is applied.
        ConstGridRow(const Grid* grid, int rowIndex);

        /// The cell at this row and column `col`, for reading; outside the
        /// grid reports "Grid index values out of range".
        const T& operator[](int col) const;

      private:
        const Grid* gridPtr;
        int row;
    };

    /// The row `row`, not checked until a column is applied.
    GridRow operator[](int row);

    /// The row `row` of a constant grid (`g[r][c]` on a `const Grid&` reads
    /// the cell), not checked until a column is applied.
    ConstGridRow operator[](int row) const;

  private:
#include "private/gridpriv.h"
};

#include "private/gridimpl.h"
