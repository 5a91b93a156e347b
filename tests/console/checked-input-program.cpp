// checked-input-program: each of the checked questions once, then one more
// that the end of the input answers, for tests/e2e/console-checked-input.sh.
#include <iostream>
#include <string>

#include "consoleinput.h"

int Main() {
    const int whole = getInteger("Whole number: ");
    std::cout << "integer " << whole << std::endl;
    const double real = getReal("Number: ");
    std::cout << "real " << real << std::endl;
    const bool yes = getYesOrNo("Yes or no? ");
    std::cout << "answer " << (yes ? "yes" : "no") << std::endl;
    const std::string line = getLine("Line: ");
    std::cout << "line [" << line << "]" << std::endl;
    getInteger("One more, or Ctrl+D: ");
    std::cout << "not reached" << std::endl;
    return 0;
}
