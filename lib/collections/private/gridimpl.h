// gridimpl: the member definitions of Grid<T>.
#pragma once

#include <algorithm>
#include <climits>
#include <new>
#include <string>
#include <utility>

#include "collectioncheck.h"

// Stores a two-dimensional grid in one row-major array, so the cell at (row, col) sits at row *
// nCols + col; in a grid of 4 columns, (2, 1) is element 9. Constructors start from the empty
// grid, then size it through resize or copyInternalData, which set the array and the shape
// together. Checked access goes through inBounds, while iteration, fill and comparison treat the
// cells as one flat run from begin() to end().
template <typename T>
Grid<T>::Grid() : elements(nullptr), nRows(0), nCols(0) {}

template <typename T>
Grid<T>::Grid(int rows, int cols) : Grid() {
    resize(rows, cols);
}

template <typename T>
Grid<T>::Grid(int rows, int cols, T value) : Grid(rows, cols) {
    fill(std::move(value));
}

template <typename T>
Grid<T>::Grid(std::initializer_list<std::initializer_list<T>> rows) : Grid() {
    // Row 0 sets the width, and an empty list gives a 0 by 0 grid. Lengths are compared before
    // anything is allocated, because the copy below writes each row straight after the previous
    // one and relies on equal widths.
    int width = rows.size() == 0 ? 0 : static_cast<int>(rows.begin()->size());
    int row = 0;
    for (const auto& cells : rows) {
        if (static_cast<int>(cells.size()) != width) {
            error("Grid: Attempt to create a grid from rows of unequal length",
                  "row " + std::to_string(row) + " has " + std::to_string(cells.size()) +
                      " values, row 0 has " + std::to_string(width));
        }
        row++;
    }
    resize(static_cast<int>(rows.size()), width);
    T* cell = elements;
    for (const auto& cells : rows)
        cell = std::copy(cells.begin(), cells.end(), cell);
}

template <typename T>
Grid<T>::Grid(const Grid& src) : Grid() {
    copyInternalData(src);
}

template <typename T>
Grid<T>& Grid<T>::operator=(const Grid& src) {
    // Without this test, assigning a grid to itself would free the very cells it is about to copy.
    if (this != &src) {
        delete[] elements;
        elements = nullptr;
        copyInternalData(src);
    }
    return *this;
}

template <typename T>
Grid<T>::~Grid() {
    delete[] elements;
}

// Old contents are dropped, not carried over: each cell of the new array is value-initialised, so
// numbers become 0.
template <typename T>
void Grid<T>::resize(int rows, int cols) {
    // The cell count is formed in 64 bits: two 32-bit counts can overflow
    // into a small allocation. Cells are indexed in 32 bits, so the count
    // must fit in an int as well.
    long long cellCount = static_cast<long long>(rows) * cols;
    T* cells = nullptr;
    // For 65536 by 65536 the 64-bit count is 4294967296 and is refused here; in 32 bits it would
    // have wrapped to 0. A zero count still yields a non-null array, so null below means a refused
    // shape or a failed allocation.
    if (rows >= 0 && cols >= 0 && cellCount <= INT_MAX) {
        cells = new (std::nothrow) T[static_cast<std::size_t>(cellCount)]();
    }
    if (cells == nullptr) {
        error("Attempt to resize grid to invalid size (" + std::to_string(rows) + ", " +
              std::to_string(cols) + ")");
    }
    // The old array goes only after the new one exists, so a cell constructor that throws leaves
    // the grid as it was.
    delete[] elements;
    elements = cells;
    nRows = rows;
    nCols = cols;
}

template <typename T>
int Grid<T>::numRows() const {
    return nRows;
}

template <typename T>
int Grid<T>::numCols() const {
    return nCols;
}

template <typename T>
bool Grid<T>::inBounds(int row, int col) const {
    return row >= 0 && row < nRows && col >= 0 && col < nCols;
}

template <typename T>
T Grid<T>::get(int row, int col) const {
    if (!inBounds(row, col))
        nuvik::collections::rejectCell("get: Grid indices out of bounds", row, col, nRows, nCols);
    return elements[row * nCols + col];
}

// The row is not checked here; the row proxy checks both indices once the column is given. The
// proxy keeps a pointer to the grid and must not outlive it.
template <typename T>
typename Grid<T>::GridRow Grid<T>::operator[](int row) {
    return GridRow(this, row);
}

template <typename T>
Grid<T>::GridRow::GridRow(Grid* grid, int rowIndex) : gridPtr(grid), row(rowIndex) {}

template <typename T>
T& Grid<T>::GridRow::operator[](int col) {
    if (!gridPtr->inBounds(row, col)) {
        nuvik::collections::rejectCell("Grid index values out of range", row, col, gridPtr->nRows,
                                       gridPtr->nCols);
    }
    return gridPtr->elements[row * gridPtr->nCols + col];
}

template <typename T>
typename Grid<T>::ConstGridRow Grid<T>::operator[](int row) const {
    return ConstGridRow(this, row);
}

template <typename T>
Grid<T>::ConstGridRow::ConstGridRow(const Grid* grid, int rowIndex)
    : gridPtr(grid), row(rowIndex) {}

template <typename T>
const T& Grid<T>::ConstGridRow::operator[](int col) const {
    if (!gridPtr->inBounds(row, col)) {
        nuvik::collections::rejectCell("Grid index values out of range", row, col, gridPtr->nRows,
                                       gridPtr->nCols);
    }
    return gridPtr->elements[row * gridPtr->nCols + col];
}

// Overwrites elements without freeing it, so the caller must have released the old array first. An
// empty source leaves a null pointer.
template <typename T>
void Grid<T>::copyInternalData(const Grid& src) {
    int cellCount = src.nRows * src.nCols;
    elements = cellCount > 0 ? new T[cellCount] : nullptr;
    for (int i = 0; i < cellCount; i++)
        elements[i] = src.elements[i];
    nRows = src.nRows;
    nCols = src.nCols;
}

template <typename T>
void Grid<T>::set(int row, int col, T value) {
    if (!inBounds(row, col))
        nuvik::collections::rejectCell("set: Grid indices out of bounds", row, col, nRows, nCols);
    elements[row * nCols + col] = std::move(value);
}

template <typename T>
void Grid<T>::fill(T value) {
    std::fill(begin(), end(), value);
}

template <typename T>
bool Grid<T>::operator==(const Grid& other) const {
    // The shapes are compared first: a 2 by 3 and a 3 by 2 grid hold equally many cells but
    // differ, and std::equal needs the other run to be at least as long.
    return nRows == other.nRows && nCols == other.nCols &&
           std::equal(begin(), end(), other.begin());
}

template <typename T>
std::string Grid<T>::toString() const {
    return nuvik::collections::textOf(*this);
}

template <typename T>
std::ostream& Grid<T>::writeRows(std::ostream& out) const {
    out << '{';
    for (int row = 0; row < nRows; row++) {
        if (row > 0) out << ", ";
        const T* first = elements + row * nCols;
        nuvik::collections::writeSequence(out, first, first + nCols);
    }
    return out << '}';
}

template <typename T>
typename Grid<T>::iterator Grid<T>::begin() {
    return elements;
}

template <typename T>
typename Grid<T>::iterator Grid<T>::end() {
    return elements + nRows * nCols;
}

template <typename T>
typename Grid<T>::const_iterator Grid<T>::begin() const {
    return elements;
}

template <typename T>
typename Grid<T>::const_iterator Grid<T>::end() const {
    return elements + nRows * nCols;
}
