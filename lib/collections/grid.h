// grid: Grid<T>, a two-dimensional array of fixed shape with checked access.
#pragma once

#include "error.h"

/**
 * A two-dimensional array of `numRows()` by `numCols()` cells, row-major in
 * one owned heap array. A new grid has no cells until `resize`.
 *
 * `grid[row][col]` checks both indices when the column is applied;
 * `get(row, col)` checks them at once.
 */
template <typename T>
class Grid {
  public:
    /// A grid of 0 rows and 0 columns.
    Grid();

    /// A grid of `nRows` by `nCols` value-initialised cells, checked as `resize`.
    Grid(int nRows, int nCols);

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

    /// The row `row`, not checked until a column is applied.
    GridRow operator[](int row);

  private:
#include "private/gridpriv.h"
};

#include "private/gridimpl.h"
