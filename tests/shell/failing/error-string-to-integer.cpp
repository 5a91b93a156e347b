// error-string-to-integer: an age given in words rather than digits.
#include <iostream>

#include "strlib.h"

int parseAge(const char* text) {
    return stringToInteger(text);  // reported
}

int Main() {
    std::cout << "Reading the age..." << std::endl;
    int age = parseAge("twelve");
    std::cout << "Next year you will be " << age + 1 << std::endl;
    return 0;
}
