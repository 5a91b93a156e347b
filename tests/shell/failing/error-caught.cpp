// error-caught: a quiz that catches a bad answer and a bad index itself and goes on.
#include <iostream>
#include <stdexcept>

#include "error.h"
#include "strlib.h"
#include "vector.h"

int Main() {
    for (const char* answer : {"12", "twelve"}) {
        try {
            int number = stringToInteger(answer);
            std::cout << "Read " << number << std::endl;
        } catch (ErrorException& ex) {
            std::cout << "Not a number: " << ex.getMessage() << std::endl;
        }
    }
    try {
        Vector<int> none;
        std::cout << none[0] << std::endl;
    } catch (const std::exception& ex) {
        std::cout << "Caught: " << ex.what() << std::endl;
    }
    std::cout << "Done." << std::endl;
    return 0;
}
