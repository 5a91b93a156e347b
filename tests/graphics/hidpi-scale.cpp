// hidpi-scale: puts the tests linked with it on a screen of device pixel ratio 2,
// before main makes the application (a test's environment cannot carry two
// variables through test discovery).
#include <cstdlib>

namespace {

const bool scaled = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

}  // namespace
