// web-failing-error: an error nobody catches, reported in the page's console
// with the functions it was raised in.
#include <iostream>

#include "error.h"

namespace {

void checkCell(int cell) {
    if (cell < 0) error("checkCell: the cell " + std::to_string(cell) + " is off the board");
}

// Called through a pointer the optimiser cannot see through, so that the
// error is raised in a frame of its own.
void (*volatile check)(int) = checkCell;

}  // namespace

int Main() {
    std::cout << "checking" << std::endl;
    check(-3);
    return 0;
}
