// web-failing-error: an error nobody catches, reported in the page's console.
#include <iostream>

#include "error.h"

namespace {

void checkCell(int cell) {
    if (cell < 0) error("checkCell: the cell " + std::to_string(cell) + " is off the board");
}

}  // namespace

int Main() {
    std::cout << "checking" << std::endl;
    checkCell(-3);
    return 0;
}
