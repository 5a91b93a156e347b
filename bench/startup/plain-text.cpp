// plain-text: the same line from a plain C++ program.
#include <iostream>
#include <string>

int main() {
    std::cout << "The answer is " << std::to_string(42) << std::endl;
    return 0;
}
