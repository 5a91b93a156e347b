// console-stubs-test: a program linked with the empty console settings and
// without the library can call both.
#include <gtest/gtest.h>

#include "console.h"

TEST(ConsoleStubs, BothCallsLinkAndDoNothing) {
    setConsoleSize(640, 480);
    setConsoleFont("Monaco-12");
    SUCCEED();
}
