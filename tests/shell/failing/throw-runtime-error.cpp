// throw-runtime-error: an exception nobody catches.
#include <iostream>
#include <stdexcept>

int Main() {
    std::cout << "Opening the file..." << std::endl;
    throw std::runtime_error("no such file");  // reported
}
