// frames-web: what the shell's portable reports and quitting ask of its
// desktop-only parts, in the browser. A WebAssembly program can neither walk
// nor resolve its own stack, and it gets no signals: a trap's stack, with the
// program's functions, is the browser's, and the page's script reports it.
// The reports of errors and exceptions give their message without frames.
// The page has no runtime folder to remove, and the program's exit() ends
// the run at once (EXIT_RUNTIME), so no exit is ever held.
#include "programexit.h"
#include "runtimefolder.h"
#include "stackframes.h"
#include "threadstart.h"

namespace nuvik::threadstart {

const char* const kThreadEntryFunction = "";

// Only the program's threads run code that can fail in the page.
bool isProgramThread() {
    return true;
}

}  // namespace nuvik::threadstart

namespace nuvik::stackframes {

std::vector<crashreport::StackFrame> resolve(const std::vector<std::uintptr_t>&) {
    return {};
}

crashreport::StackEnds resolveEnds(const std::vector<std::uintptr_t>&, std::size_t,
                                   const std::vector<std::uintptr_t>&, bool) {
    return {};
}

}  // namespace nuvik::stackframes

namespace nuvik::programexit {

bool releaseHeldExit() {
    return false;
}

}  // namespace nuvik::programexit

namespace nuvik::runtimefolder {

void removeNow() {}

}  // namespace nuvik::runtimefolder
