// consolestate: the console module's one state, for every back end, and
// what both consoles read the same way: the hook run before a read blocks and
// the end of input typed into a line.
#include "consolestate.h"

#include <algorithm>

#include "consolepriv.h"

nuvik::console::ConsoleState& nuvik::console::state() {
    static ConsoleState& s = *new ConsoleState;
    return s;
}

void nuvik::setBeforeReadHook(void (*hook)()) {
    console::state().beforeReadHook = hook;
}

std::size_t nuvik::takeUntilEndOfInput(std::string& unread, char* buf, std::size_t n) {
    if (!unread.empty() && unread.front() == kEndOfInputByte) {
        unread.erase(0, 1);
        return 0;
    }
    const std::size_t count = std::min({n, unread.find(kEndOfInputByte), unread.size()});
    unread.copy(buf, count);
    unread.erase(0, count);
    return count;
}
