// zintu-file-read: reads a puzzle file into a grid of characters and a start cell.
#pragma once

#include <string>

#include "grid.h"
#include "zintu-types.h"

/// The largest number of rows, and of columns, of a board that the display can draw.
constexpr int kMaxPuzzleSide = 300;

/**
 * Reads the puzzle file `filename`: the column and row counts, the start row and column,
 * then one line per grid row. `grid` is resized to the file's dimensions; cells the file
 * does not supply (short or missing lines) hold the zero character.
 *
 * Reports through `error`, naming the file, a file that cannot be opened, one whose four
 * numbers cannot be read, and one whose size cannot be drawn (no columns, or more than
 * kMaxPuzzleSide rows or columns); a negative size gives the grid's resize message.
 */
void readMaze(Grid<char>& grid, coord& start, const std::string& filename);
