// learner-program-test: a course's second-month exercises written as a learner
// writes them, with the names brought from the standard library: constant
// grids passed by reference, front/back/top/push/pop/insert, and the
// key-value walk of a map. It must compile as it stands and give the answers.
#include <gtest/gtest.h>

#include <string>

#include "grid.h"
#include "map.h"
#include "queue.h"
#include "set.h"
#include "stack.h"
#include "vector.h"

namespace {

// Small exercises built on the collections, each a function that takes its input by constant
// reference and returns a new value, followed by one test that checks them on hand-worked inputs.
// lifeStep relies on liveNeighbours for each cell; the others stand alone.
int liveNeighbours(const Grid<bool>& g, int r, int c) {
    int live = 0;
    for (int dr = -1; dr <= 1; dr++)
        for (int dc = -1; dc <= 1; dc++)
            if ((dr != 0 || dc != 0) && g.inBounds(r + dr, c + dc) && g[r + dr][c + dc]) live++;
    return live;
}

Grid<bool> lifeStep(const Grid<bool>& g) {
    // The next generation goes into its own grid, so counts are taken from the old one until the
    // step is complete.
    Grid<bool> next(g.numRows(), g.numCols());
    for (int r = 0; r < g.numRows(); r++)
        for (int c = 0; c < g.numCols(); c++) {
            int n = liveNeighbours(g, r, c);
            next[r][c] = n == 3 || (g[r][c] && n == 2);
        }
    return next;
}

// Breadth-first flood of the open cells ('.') from (0, 0); the order of discovery.
Vector<int> floodOrder(const Grid<char>& maze) {
    Vector<int> order;
    Set<int> seen;
    Queue<int> frontier;
    frontier.push(0);
    seen.insert(0);
    while (!frontier.isEmpty()) {
        int cell = frontier.front();
        frontier.pop();
        order.push_back(cell);
        // A cell travels as one number, row * columns + column; with 3 columns, 5 is row 1, column
        // 2.
        int r = cell / maze.numCols(), c = cell % maze.numCols();
        // Up, right, down, left: this order decides the order of discovery within a step.
        int steps[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
        for (auto& step : steps) {
            int nr = r + step[0], nc = c + step[1];
            int next = nr * maze.numCols() + nc;
            if (maze.inBounds(nr, nc) && maze[nr][nc] == '.' && !seen.contains(next)) {
                // Marked when queued, not when taken out, so a cell reached from two sides is
                // queued once.
                seen.insert(next);
                frontier.push(next);
            }
        }
    }
    return order;
}

std::string reversedWords(const Vector<std::string>& words) {
    Stack<std::string> pile;
    for (const std::string& w : words)
        pile.push(w);
    std::string text;
    while (!pile.isEmpty()) {
        text += pile.top();
        pile.pop();
        if (!pile.isEmpty()) text += " ";
    }
    return text;
}

std::string longestRun(const Map<std::string, int>& counts) {
    std::string best;
    int bestCount = 0;
    for (const auto& [word, count] : counts.entries()) {
        // A strict comparison keeps the first word in key order on a tie.
        if (count > bestCount) {
            best = word;
            bestCount = count;
        }
    }
    return best + ":" + std::to_string(bestCount);
}

}  // namespace

TEST(LearnerProgram, SecondMonthExercisesCompileAndWork) {
    Grid<bool> blinker(3, 3);
    for (int c = 0; c < 3; c++)
        blinker[1][c] = true;
    Grid<bool> turned = lifeStep(blinker);
    EXPECT_TRUE(turned[0][1] && turned[1][1] && turned[2][1]);
    EXPECT_FALSE(turned[1][0] || turned[1][2]);
    // The bar of three turns upright and back, so two steps restore it.
    EXPECT_EQ(lifeStep(turned), blinker);

    Grid<char> maze = {{'.', '.', '#'}, {'#', '.', '.'}, {'.', '#', '.'}};
    Vector<int> order = floodOrder(maze);
    // Cell 6 is open too, but walls at 3 and 7 cut it off.
    EXPECT_EQ(order, (Vector<int>{0, 1, 4, 5, 8}));
    EXPECT_EQ(order.front(), 0);
    EXPECT_EQ(order.back(), 8);

    EXPECT_EQ(reversedWords({"one", "two", "three"}), "three two one");

    Map<std::string, int> counts;
    for (std::string w : {"to", "be", "or", "not", "to", "be", "to"})
        counts[w]++;
    for (auto& [word, count] : counts.entries())
        if (word == "not") count = 0;
    EXPECT_EQ(longestRun(counts), "to:3");
    EXPECT_EQ(counts["not"], 0);
}
