// startup: the main wrapper and the flags the process entry hands to the shell.
#include "startup.h"

#include <iostream>

#include "error.h"

int _mainFlags = 0;

int mainWrapper() {
    _errorsAreCatchable = true;
    try {
        return Main();
    } catch (ErrorException& ex) {
        std::cerr << "Error: " << ex.getMessage() << std::endl;
        return 1;
    }
}
