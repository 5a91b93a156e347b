// error-stack-pop: undoing one move more than was made.
#include <iostream>

#include "stack.h"

int undoLast(Stack<int>& moves) {
    return moves.pop();  // reported
}

int Main() {
    Stack<int> moves;
    moves.push(7);
    std::cout << "Undoing the moves..." << std::endl;
    undoLast(moves);
    undoLast(moves);
    return 0;
}
