// collectioncheck: the reports of the collections' argument checks, each
// with a detail line that says what was asked of which collection.
#pragma once

#include <string>

#include "error.h"

namespace nuvik::collections {

/// Reports `message` for `index` outside a collection of `size` elements,
/// with the detail "index 3, size 3". Out of line and cold, so a check
/// costs a comparison when it passes.
[[noreturn, gnu::cold, gnu::noinline]] inline void rejectIndex(const char* message, int index,
                                                               int size) {
    error(message, "index " + std::to_string(index) + ", size " + std::to_string(size));
}

/// Reports `message` for the cell (`row`, `col`) outside a grid of `rows` by
/// `cols`, with the detail "row 2, column 5, grid of 2 by 3".
[[noreturn, gnu::cold, gnu::noinline]] inline void rejectCell(const char* message, int row, int col,
                                                              int rows, int cols) {
    error(message, "row " + std::to_string(row) + ", column " + std::to_string(col) + ", grid of " +
                       std::to_string(rows) + " by " + std::to_string(cols));
}

/// Reports `message` with the fixed detail `detail`, such as "the stack is empty".
[[noreturn, gnu::cold, gnu::noinline]] inline void rejectWithDetail(const char* message,
                                                                    const char* detail) {
    error(message, detail);
}

}  // namespace nuvik::collections
