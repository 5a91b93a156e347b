// throw-int: a thrown number nobody catches.
#include <iostream>

int Main() {
    std::cout << "Throwing a number..." << std::endl;
    throw 42;
}
