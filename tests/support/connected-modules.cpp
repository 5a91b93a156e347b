// connected-modules: joins the graphics window to the event queue, as the
// shell does at start-up, for tests and benchmarks that run without the shell.
#include "shell.h"

namespace {

const bool connected = [] {
    nuvik::connectWindowToEvents();
    return true;
}();

}  // namespace
