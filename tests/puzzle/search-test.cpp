// search-test: the path search's order, failure memory and walk, on small grids.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "puzzle-test-support.h"
#include "zintu-file-read.h"
#include "zintu-puzzle-solution.h"
#include "zintu-search-tally.h"

using puzzletest::gridOf;

namespace {

// One display call: 'T' a trial cell, 'V' vetoed, 'E' erased; depth is the text
// position the cell stands for (the trial walk's length before it was added).
struct Step {
    char kind;
    coord pos;
    int depth;
    bool operator==(const Step&) const = default;
};

// GoogleTest uses this operator to print a step in a failure message, so a veto of cell (0,0) at
// text position 1 reads V(0,0)@1.
std::ostream& operator<<(std::ostream& os, const Step& s) {
    return os << s.kind << "(" << s.pos.row << "," << s.pos.col << ")@" << s.depth;
}

// Takes the place of a board display in the search and logs its calls in order. The counter rises
// after a trial is logged, the veto subtracts one without changing it, and the erase lowers it
// before logging. All three steps of one cell therefore carry the same position, and the counter
// ends at the number of trial cells not erased.
struct RecordingDisplay {
    std::vector<Step> steps;
    int depth = 0;
    void provisonallyMove(const coord& pos) { steps.push_back({'T', pos, depth++}); }
    void vetoProvisionalMove(const coord& pos) { steps.push_back({'V', pos, depth - 1}); }
    void eraseProvisionalMove(const coord& pos) { steps.push_back({'E', pos, --depth}); }
};

// Empties the stack it is given, so the path's size must be checked before this call. Popping
// yields the walk from its first cell to its last, because a found path has the start cell on top.
std::vector<coord> drain(Stack<coord>& path) {
    std::vector<coord> walk;
    while (!path.isEmpty())
        walk.push_back(path.pop());
    return walk;
}

// With a single row, north and south always leave the grid, so only east and west can match.
Grid<char> oneRow(const std::string& text) {
    return gridOf({text});
}

std::string reversed(std::string text) {
    return std::string(text.rbegin(), text.rend());
}

}  // namespace

// The value 4 names none of the four directions and must yield the starting cell itself. North and
// west from (0,0) give -1, so callers have to check bounds themselves.
TEST(NeighboringCoord, StepsOneCellWithoutBounds) {
    struct Case {
        Direction dir;
        coord expected;
    };
    for (const Case& c : {Case{NORTH, {-1, 0}}, Case{EAST, {0, 1}}, Case{SOUTH, {1, 0}},
                          Case{WEST, {0, -1}}, Case{static_cast<Direction>(4), {0, 0}}}) {
        EXPECT_EQ(neighboringCoord({0, 0}, c.dir), c.expected) << directionToString(c.dir);
    }
}

TEST(Search, ForwardRowRunsStraightEastWithoutGivingUp) {
    SearchTally tally;
    Stack<coord> path;
    ASSERT_TRUE(solutionExists(tally, oneRow(kZintuWord), kZintuWord, {0, 0}, path));
    EXPECT_EQ(tally.tried, 183);
    EXPECT_EQ(tally.givenUp, 0);
    ASSERT_EQ(path.size(), 183);
    std::vector<coord> walk = drain(path);
    for (int i = 0; i < 183; i++)
        EXPECT_EQ(walk[i], (coord{0, i}));
}

TEST(Search, ReversedRowTakesEastwardDetoursBeforeRunningWest) {
    SearchTally tally;
    Stack<coord> path;
    ASSERT_TRUE(solutionExists(tally, oneRow(reversed(kZintuWord)), kZintuWord, {0, 182}, path));
    EXPECT_EQ(tally.tried, 240);
    EXPECT_EQ(tally.givenUp, 57);
    std::vector<coord> walk = drain(path);
    ASSERT_EQ(walk.size(), 183u);
    for (int i = 0; i < 183; i++)
        EXPECT_EQ(walk[i], (coord{0, 182 - i}));
}

TEST(Search, BadStartFailsAtOnceDrawingNothingAndKeepsThePath) {
    Grid<char> grid = oneRow(kZintuWord);
    for (coord start : {coord{-1, 0}, coord{1, 0}, coord{0, -1}, coord{0, 183}, coord{0, 1}}) {
        RecordingDisplay display;
        Stack<coord> path;
        path.push({7, 7});
        EXPECT_FALSE(solutionExists(display, grid, kZintuWord, start, path));
        EXPECT_TRUE(display.steps.empty());
        ASSERT_EQ(path.size(), 1);
        EXPECT_EQ(path.pop(), (coord{7, 7}));
    }
}

TEST(Search, DeadEndNeighbourIsVetoedAndErasedBeforeTheNextDirection) {
    // From the start 'a', north 'b' matches but leads nowhere; east 'b' goes on to 'c'.
    RecordingDisplay display;
    Stack<coord> path;
    ASSERT_TRUE(solutionExists(display, gridOf({"b..", "abc"}), "abc", {1, 0}, path));
    // The b at (0,0) touches only a dot and the a, so no c follows it. The last two cells have no
    // veto or erase because a successful walk stays drawn.
    std::vector<Step> expected = {{'T', {1, 0}, 0}, {'T', {0, 0}, 1}, {'V', {0, 0}, 1},
                                  {'E', {0, 0}, 1}, {'T', {1, 1}, 1}, {'T', {1, 2}, 2}};
    EXPECT_EQ(display.steps, expected);
    EXPECT_EQ(drain(path), (std::vector<coord>{{1, 0}, {1, 1}, {1, 2}}));
}

TEST(Search, FailedPairIsNeverDrawnAgain) {
    // 'c' at (1,1) fails at position 2 when reached from the east 'b'; reached again at
    // position 2 from the south 'b', it is rejected without drawing.
    RecordingDisplay display;
    Stack<coord> path;
    // No cell holds a d, so the search must exhaust every route before it fails.
    EXPECT_FALSE(solutionExists(display, gridOf({"ab", "bc"}), "abcd", {0, 0}, path));
    std::set<std::pair<int, int>> drawnAt;  // (cell as row * 10 + col, position)
    int triesOfC = 0;
    for (const Step& s : display.steps) {
        if (s.kind != 'T') continue;
        // The insertion reports false if this cell was already drawn at this position. The same
        // cell at another position is a different pair and is allowed.
        EXPECT_TRUE(drawnAt.insert({s.pos.row * 10 + s.pos.col, s.depth}).second) << s;
        if (s.pos == coord{1, 1}) triesOfC++;
    }
    EXPECT_EQ(triesOfC, 1);
    EXPECT_EQ(display.depth, 0);  // every trial cell was erased again
    EXPECT_TRUE(path.isEmpty());
}

// The grid has one a, so the text can only be spelled by using (0,0) at positions 0 and 2. A rule
// against revisiting cells would make this fail.
TEST(Search, WalkMayStepBackOntoTheCellItJustLeft) {
    RecordingDisplay display;
    Stack<coord> path;
    ASSERT_TRUE(solutionExists(display, gridOf({"ab"}), "aba", {0, 0}, path));
    EXPECT_EQ(drain(path), (std::vector<coord>{{0, 0}, {0, 1}, {0, 0}}));
}

TEST(Search, FoundWalkOfAGeneratedPuzzleSpellsTheTextStepByStep) {
    Grid<char> grid;
    coord start{};
    readMaze(grid, start, puzzletest::dataFile("walk-10.txt"));
    SearchTally tally;
    Stack<coord> path;
    ASSERT_TRUE(solutionExists(tally, grid, kZintuWord, start, path));
    EXPECT_EQ(tally.tried - tally.givenUp, 183);  // every cell of the walk stays drawn
    EXPECT_GT(tally.givenUp, 0);                  // and the search had to back out
    std::vector<coord> walk = drain(path);
    ASSERT_EQ(walk.size(), 183u);
    EXPECT_EQ(walk.front(), start);
    std::string spelled;
    for (size_t i = 0; i < walk.size(); i++) {
        spelled += grid.get(walk[i].row, walk[i].col);
        if (i > 0) {
            // The sum of row and column differences is 1 only for a side neighbour: a diagonal
            // step gives 2 and staying in place gives 0.
            int distance =
                std::abs(walk[i].row - walk[i - 1].row) + std::abs(walk[i].col - walk[i - 1].col);
            EXPECT_EQ(distance, 1) << "step " << i;
        }
    }
    EXPECT_EQ(spelled, kZintuWord);
}

TEST(Search, TargetTextIsTheNumeralsOneToFortyBetweenSpaces) {
    const char* numerals[] = {
        "I",    "II",    "III",    "IV",    "V",    "VI",    "VII",    "VIII",    "IX",    "X",
        "XI",   "XII",   "XIII",   "XIV",   "XV",   "XVI",   "XVII",   "XVIII",   "XIX",   "XX",
        "XXI",  "XXII",  "XXIII",  "XXIV",  "XXV",  "XXVI",  "XXVII",  "XXVIII",  "XXIX",  "XXX",
        "XXXI", "XXXII", "XXXIII", "XXXIV", "XXXV", "XXXVI", "XXXVII", "XXXVIII", "XXXIX", "XL"};
    // The leading space plus one after each numeral makes 41 spaces, which with 142 letters gives
    // the length of 183 that other tests here rely on.
    std::string text = " ";
    for (const char* numeral : numerals)
        text += std::string(numeral) + " ";
    EXPECT_EQ(kZintuWord, text);
    EXPECT_EQ(kZintuWord.size(), 183u);
    EXPECT_EQ(kPuzzleFileName, "zintu-puzzle.txt");
}
