// zintu-types: coord, a grid position of the Zintu puzzle.
#pragma once

/// A grid position, row then column, both from 0; it may lie outside any grid.
struct coord {
    int row;
    int col;

    /// Equal when row and column are equal.
    bool operator==(const coord&) const = default;
};

/// Orders row first, then column; `std::less<coord>` uses it.
inline bool operator<(const coord& a, const coord& b) {
    return a.row < b.row || (a.row == b.row && a.col < b.col);
}
