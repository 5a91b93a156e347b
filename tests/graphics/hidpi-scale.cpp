// hidpi-scale: puts the tests linked with it on a screen of device pixel ratio 2
// (or NUVIK_TEST_SCALE_FACTOR), before main makes the application (a test's
// environment cannot carry two variables through test discovery).
#include <cstdlib>

#ifndef NUVIK_TEST_SCALE_FACTOR
#define NUVIK_TEST_SCALE_FACTOR "2"
#endif

namespace {

const bool scaled = setenv("QT_SCALE_FACTOR", NUVIK_TEST_SCALE_FACTOR, 1) == 0;

}  // namespace
