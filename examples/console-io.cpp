// console-io: asks for a number in the console and prints its square.
// Shows the three console colours: output, typed input and errors.
#include <iostream>
#include <sstream>
#include <string>

namespace {

// A whole number with nothing but blanks around it.
bool parseWholeNumber(const std::string& text, int& number) {
    std::istringstream in(text);
    return in >> number && (in >> std::ws).eof();
}

}  // namespace

int Main() {
    std::cout << "This program squares a whole number." << std::endl;
    while (true) {
        std::cout << "Enter a number: ";
        std::string line;
        if (!std::getline(std::cin, line)) return 0;
        int number;
        if (parseWholeNumber(line, number)) {
            long long square = static_cast<long long>(number) * number;
            std::cout << number << " squared is " << square << "." << std::endl;
            return 0;
        }
        std::cerr << "\"" << line << "\" is not a whole number; try again." << std::endl;
    }
}
