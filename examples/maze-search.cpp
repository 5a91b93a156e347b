// maze-search: finds a shortest way through a maze by breadth-first search
// and prints the maze with the way marked.
#include <iostream>
#include <string>

#include "grid.h"
#include "queue.h"
#include "vector.h"

using namespace std;

struct Cell {
    int row;
    int col;
};

// '#' is a wall, S the start and E the exit.
const Vector<string> kMaze = {
    "###########", "#S  #     #", "# # # ### #", "# #   #   #",
    "# ##### # #", "#     # #E#", "###########",
};

// The cell of the maze that holds the character c.
Cell findCell(const Grid<char>& maze, char c) {
    for (int row = 0; row < maze.numRows(); row++) {
        for (int col = 0; col < maze.numCols(); col++) {
            if (maze.get(row, col) == c) return {row, col};
        }
    }
    return {-1, -1};
}

int Main() {
    Grid<char> maze(kMaze.size(), kMaze[0].size());
    for (int row = 0; row < maze.numRows(); row++) {
        for (int col = 0; col < maze.numCols(); col++) {
            maze.set(row, col, kMaze[row][col]);
        }
    }
    Cell start = findCell(maze, 'S');
    Cell goal = findCell(maze, 'E');

    // steps[r][c] is how many steps from the start a cell is, -1 until seen;
    // cameFrom[r][c] the cell it was reached from.
    Grid<int> steps(maze.numRows(), maze.numCols(), -1);
    Grid<Cell> cameFrom(maze.numRows(), maze.numCols());
    Vector<Cell> moves = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};

    Queue<Cell> toVisit;
    toVisit.enqueue(start);
    steps.set(start.row, start.col, 0);
    while (!toVisit.isEmpty()) {
        Cell here = toVisit.peek();
        if (here.row == goal.row && here.col == goal.col) break;
        toVisit.dequeue();
        for (Cell move : moves) {
            Cell next = {here.row + move.row, here.col + move.col};
            if (maze.inBounds(next.row, next.col) && maze[next.row][next.col] != '#' &&
                steps[next.row][next.col] == -1) {
                steps[next.row][next.col] = steps[here.row][here.col] + 1;
                cameFrom[next.row][next.col] = here;
                toVisit.enqueue(next);
            }
        }
    }

    if (toVisit.isEmpty()) {
        cout << "There is no way from S to E." << endl;
        return 0;
    }
    // Back from the exit to the start, marking the way.
    Cell back = cameFrom[goal.row][goal.col];
    while (back.row != start.row || back.col != start.col) {
        maze[back.row][back.col] = '.';
        back = cameFrom[back.row][back.col];
    }
    for (int row = 0; row < maze.numRows(); row++) {
        for (int col = 0; col < maze.numCols(); col++) {
            cout << maze[row][col];
        }
        cout << endl;
    }
    cout << "The shortest way from S to E takes " << steps[goal.row][goal.col] << " steps." << endl;
    return 0;
}
