// puzzle-run-test: a whole run of the puzzle program's code on a small puzzle: the board
// drawn, a click from the GUI thread, the animated search and the replay of its walk.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "error.h"
#include "geventqueue.h"
#include "gevents.h"
#include "guithread.h"
#include "gwindow.h"
#include "zintu-file-read.h"
#include "zintu-graphics.h"
#include "zintu-puzzle-solution.h"

namespace {

// Every animation step still flushes and sleeps, just briefly, so the run stays short.
void briefPause(double) {
    pause(1);
}

TEST(PuzzleRun, SmallPuzzleIsDrawnSearchedAndReplayed) {
    _errorsAreCatchable = true;
    ZintuDisplay display(briefPause);
    Grid<char> grid;
    coord start{};
    readMaze(grid, start, RELIABILITY_PUZZLE);
    display.drawBoard(grid);

    std::thread user([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        nuvik::runOnGuiThread([] {
            nuvik::mouseEventHandler(nuvik::MouseKind::DOWN, 40, 40);
            nuvik::mouseEventHandler(nuvik::MouseKind::UP, 40, 40);
        });
    });
    waitForClick();
    user.join();

    Stack<coord> path;
    ASSERT_TRUE(solutionExists(display, grid, kZintuWord, start, path));
    display.drawBoard(grid);
    std::string spelled;
    while (!path.isEmpty()) {
        coord cell = path.pop();
        display.officiallyMove(cell);
        spelled += grid.get(cell.row, cell.col);
    }
    EXPECT_EQ(spelled, kZintuWord);
}

}  // namespace
