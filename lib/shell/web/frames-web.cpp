// frames-web: the stacks of failure reports in the browser. A WebAssembly
// program can neither walk nor resolve its own stack, and it gets no signals:
// a trap's stack, with the program's functions, is the browser's, and the
// page's script reports it. The reports of errors and exceptions give their
// message without frames.
#include "stackframes.h"
#include "threadstart.h"
#include "throwframes.h"

namespace nuvik::threadstart {

const char* const kThreadEntryFunction = "";

}  // namespace nuvik::threadstart

namespace nuvik::throwframes {

void noteThrow(const void*) {}

std::vector<std::uintptr_t> whereThrown(const void*) {
    return {};
}

}  // namespace nuvik::throwframes

namespace nuvik::stackframes {

std::vector<crashreport::StackFrame> resolve(const std::vector<std::uintptr_t>&) {
    return {};
}

}  // namespace nuvik::stackframes
