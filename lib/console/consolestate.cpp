// consolestate: the console module's one state, for every back end.
#include "consolestate.h"

nuvik::console::ConsoleState& nuvik::console::state() {
    static ConsoleState& s = *new ConsoleState;
    return s;
}
