// nuvik-text: a text-only Nuvik program: one line of output, no window, no console.
#include <iostream>

#include "strlib.h"

int Main() {
    std::cout << "The answer is " << integerToString(42) << std::endl;
    return 0;
}
