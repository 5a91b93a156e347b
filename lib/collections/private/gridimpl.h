// gridimpl: the member definitions of Grid<T>.
#pragma once

#include <climits>
#include <new>
#include <string>

template <typename T>
Grid<T>::Grid() : elements(nullptr), nRows(0), nCols(0) {}

template <typename T>
Grid<T>::Grid(int rows, int cols) : Grid() {
    resize(rows, cols);
}

template <typename T>
Grid<T>::Grid(const Grid& src) : Grid() {
    copyInternalData(src);
}

template <typename T>
Grid<T>& Grid<T>::operator=(const Grid& src) {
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

template <typename T>
void Grid<T>::resize(int rows, int cols) {
    // The cell count is formed in 64 bits: two 32-bit counts can overflow
    // into a small allocation. Cells are indexed in 32 bits, so the count
    // must fit in an int as well.
    long long cellCount = static_cast<long long>(rows) * cols;
    T* cells = nullptr;
    if (rows >= 0 && cols >= 0 && cellCount <= INT_MAX) {
        cells = new (std::nothrow) T[static_cast<std::size_t>(cellCount)]();
    }
    if (cells == nullptr) {
        error("Attempt to resize grid to invalid size (" + std::to_string(rows) + ", " +
              std::to_string(cols) + ")");
    }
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
    if (!inBounds(row, col)) errorOutOfLine("get: Grid indices out of bounds");
    return elements[row * nCols + col];
}

template <typename T>
typename Grid<T>::GridRow Grid<T>::operator[](int row) {
    return GridRow(this, row);
}

template <typename T>
Grid<T>::GridRow::GridRow(Grid* grid, int rowIndex) : gridPtr(grid), row(rowIndex) {}

template <typename T>
T& Grid<T>::GridRow::operator[](int col) {
    if (!gridPtr->inBounds(row, col)) errorOutOfLine("Grid index values out of range");
    return gridPtr->elements[row * gridPtr->nCols + col];
}

template <typename T>
void Grid<T>::copyInternalData(const Grid& src) {
    int cellCount = src.nRows * src.nCols;
    elements = cellCount > 0 ? new T[cellCount] : nullptr;
    for (int i = 0; i < cellCount; i++)
        elements[i] = src.elements[i];
    nRows = src.nRows;
    nCols = src.nCols;
}
