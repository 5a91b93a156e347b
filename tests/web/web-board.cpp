// web-board: the puzzle's board as the desktop draws it, saved as board.ppm
// beside the program, for the browser test to compare the page's board with.
#include "grid.h"
#include "gwindow.h"
#include "zintu-file-read.h"
#include "zintu-graphics.h"

int Main() {
    ZintuDisplay display;
    Grid<char> grid;
    coord start;
    readMaze(grid, start, "zintu-puzzle.txt");
    display.drawBoard(grid);
    repaint();
    currentWindow->saveWindowImage("board.ppm");
    return 0;
}
