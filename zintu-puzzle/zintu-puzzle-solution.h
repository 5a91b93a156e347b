// zintu-puzzle-solution: the target text, the stepping function and the path search,
// one algorithm shared by the animated program and the headless solver.
#pragma once

#include <string>

#include "direction.h"
#include "grid.h"
#include "map.h"
#include "set.h"
#include "stack.h"
#include "zintu-types.h"

/// The puzzle file the program reads when it is given none; relative to the working folder.
extern const std::string kPuzzleFileName;

/// The text a walk must spell: the Roman numerals I to XL, each set off by one space,
/// with one space before the first and after the last (183 characters).
extern const std::string kZintuWord;

/// The neighbour of `pos` toward `dir` (no bounds applied); `pos` itself for a value
/// that is no direction.
coord neighboringCoord(const coord& pos, Direction dir);

/// The search's memory of failed (cell, text position) pairs.
using FailureTable = Map<coord, Set<int>>;

/// True when the text from position `index` on is known not to be spellable from `pos`.
bool hasFailed(FailureTable& failures, const coord& pos, int index);

/// Remembers that the text from position `index` on cannot be spelled from `pos`.
void recordFailure(FailureTable& failures, const coord& pos, int index);

/**
 * The recursive search: can `word` from position `index` on be spelled by a walk that
 * begins at `pos`? On success the walk's cells from `pos` on are pushed onto `path`,
 * last cell first.
 *
 * `Display` shows the search: `provisonallyMove(pos)` when a cell joins the trial walk,
 * `vetoProvisionalMove(pos)` then `eraseProvisionalMove(pos)` when it is given up.
 * `Failures` is any table with `hasFailed` and `recordFailure` overloads.
 */
template <typename Display, typename Failures>
bool solutionExists(Display& display, const Grid<char>& grid, const std::string& word, int index,
                    const coord& pos, Stack<coord>& path, Failures& failures) {
    // The end test comes first, so the step after the last character may leave the grid.
    if (index == static_cast<int>(word.size())) return true;
    if (!grid.inBounds(pos.row, pos.col)) return false;
    if (grid.get(pos.row, pos.col) != word[index]) return false;
    if (hasFailed(failures, pos, index)) return false;

    display.provisonallyMove(pos);
    for (Direction dir = NORTH; dir <= WEST; dir++) {
        if (solutionExists(display, grid, word, index + 1, neighboringCoord(pos, dir), path,
                           failures)) {
            path.push(pos);
            return true;
        }
    }
    display.vetoProvisionalMove(pos);
    display.eraseProvisionalMove(pos);
    recordFailure(failures, pos, index);
    return false;
}

/**
 * The top-level search: is there a walk from `start` that spells `word`? On true, `path`
 * holds the walk with the start cell on top; on false it is left as it was.
 */
template <typename Display>
bool solutionExists(Display& display, const Grid<char>& grid, const std::string& word,
                    const coord& start, Stack<coord>& path) {
    FailureTable failures;
    return solutionExists(display, grid, word, 0, start, path, failures);
}
