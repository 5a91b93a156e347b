// connected-modules: the platform's back ends in every module's seam, and the
// graphics window joined to the event queue, as the shell does at start-up,
// for tests and benchmarks that run without the shell.
#include "platformbackends.h"
#include "shell.h"

namespace {

const bool connected = [] {
    nuvik::installPlatformBackends();
    nuvik::connectWindowToEvents();
    return true;
}();

}  // namespace
