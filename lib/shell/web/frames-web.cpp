// frames-web: what the shell's portable reports and quitting ask of its
// desktop-only parts, in the browser. A WebAssembly program can neither walk
// nor resolve its own stack, and it gets no signals: an error notes the
// functions the browser names (webstack.h), without files and lines, and a
// trap's stack is the browser's, which the page's script reports.
// The page has no runtime folder to remove, and the program's exit() ends
// the run at once (EXIT_RUNTIME), so no exit is ever held.
#include "programexit.h"
#include "runtimefolder.h"
#include "stackframes.h"
#include "threadstart.h"
#include "webstack.h"

namespace nuvik::threadstart {

const char* const kThreadEntryFunction = "";

// Only the program's threads run code that can fail in the page.
bool isProgramThread() {
    return true;
}

}  // namespace nuvik::threadstart

namespace nuvik::stackframes {

// The addresses are the numbers webstack gave the functions.
std::vector<crashreport::StackFrame> resolve(const std::vector<std::uintptr_t>& addresses) {
    std::vector<crashreport::StackFrame> frames;
    for (std::uintptr_t number : addresses) {
        crashreport::StackFrame frame;
        frame.function = webstack::functionNamed(number);
        if (!frame.function.empty()) frames.push_back(frame);
    }
    return frames;
}

crashreport::StackEnds resolveEnds(const std::vector<std::uintptr_t>& innermost,
                                   std::size_t between,
                                   const std::vector<std::uintptr_t>& outermost, bool) {
    return {resolve(innermost), between, resolve(outermost)};
}

}  // namespace nuvik::stackframes

namespace nuvik::programexit {

// The page holds no exit: the run ends as the program's thread does.
bool exitHeld() {
    return false;
}

bool releaseHeldExit() {
    return false;
}

}  // namespace nuvik::programexit

namespace nuvik::runtimefolder {

void removeNow() {}

}  // namespace nuvik::runtimefolder
