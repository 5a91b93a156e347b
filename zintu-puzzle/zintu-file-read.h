// zintu-file-read: reads a puzzle file into a grid of characters and a start cell.
#pragma once

#include <string>

#include "grid.h"
#include "zintu-types.h"

/**
 * Reads the puzzle file `filename`: the column and row counts, the start row and column,
 * then one line per grid row. `grid` is resized to the file's dimensions; cells the file
 * does not supply (short or missing lines) hold the zero character.
 *
 * Reports through `error`, naming the file, a file that cannot be opened, one that is not
 * a regular file (a FIFO or a device, whose reads could block for ever), and one whose
 * four numbers cannot be read, and, before anything is allocated, a board of more than
 * 16 million cells from a file of fewer bytes than cells. A size the grid cannot hold
 * (negative, or too many cells) gives the grid's resize message.
 */
void readMaze(Grid<char>& grid, coord& start, const std::string& filename);
