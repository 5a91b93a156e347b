// zintu-puzzle-solution: the puzzle's constants, the stepping function and the failure table.
#include "zintu-puzzle-solution.h"

// The search steps with neighboringCoord, asks hasFailed before trying a cell and calls
// recordFailure once all four directions fail, so no pair of cell and text position is explored
// twice.
const std::string kPuzzleFileName = "zintu-puzzle.txt";

// Index 0 is a space, so a walk can only start on a cell holding one.
const std::string kZintuWord =
    " I II III IV V VI VII VIII IX X XI XII XIII XIV XV XVI XVII XVIII XIX XX XXI XXII XXIII"
    " XXIV XXV XXVI XXVII XXVIII XXIX XXX XXXI XXXII XXXIII XXXIV XXXV XXXVI XXXVII XXXVIII"
    " XXXIX XL ";

coord neighboringCoord(const coord& pos, Direction dir) {
    switch (dir) {
        case NORTH:
            return {pos.row - 1, pos.col};
        case EAST:
            return {pos.row, pos.col + 1};
        case SOUTH:
            return {pos.row + 1, pos.col};
        case WEST:
            return {pos.row, pos.col - 1};
    }
    return pos;
}

// The containsKey test comes first because failures[pos] would add an empty set for a missing
// cell.
bool hasFailed(FailureTable& failures, const coord& pos, int index) {
    return failures.containsKey(pos) && failures[pos].contains(index);
}

void recordFailure(FailureTable& failures, const coord& pos, int index) {
    failures[pos] += index;
}
