// coord-record: a small ordered value record for the collection tests, shaped
// like the grid positions that programs keep in them.
#pragma once

struct coord {
    int row;
    int col;

    bool operator==(const coord&) const = default;
};

// Row first, then column, so that Map and Set can order it.
inline bool operator<(const coord& a, const coord& b) {
    return a.row < b.row || (a.row == b.row && a.col < b.col);
}
