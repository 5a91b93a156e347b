// error-test: error's two paths and ErrorException.
#include "error.h"

#include <gtest/gtest.h>

#include <cstring>

#include "errortest.h"

TEST(ErrorExitPath, PrintsTheLineAndExitsWithStatusOne) {
    EXPECT_EXIT(error("boom"), testing::ExitedWithCode(1), "^Error: boom\n$");
}

TEST(ErrorExitPath, EmptyMessagePrintsOnlyThePrefix) {
    EXPECT_EXIT(error(""), testing::ExitedWithCode(1), "^Error: \n$");
}

TEST(ErrorExitPath, RunsAtexitHandlers) {
    // exit, not abort or _exit: handlers registered with atexit still run.
    EXPECT_EXIT(
        {
            std::atexit([] { std::fputs("cleanup ran\n", stderr); });
            error("x");
        },
        testing::ExitedWithCode(1), "Error: x\ncleanup ran\n");
}

using ErrorThrowPath = CatchableErrors;

TEST_F(ErrorThrowPath, ThrowsErrorExceptionCarryingTheMessage) {
    EXPECT_EQ(errorMessageOf([] { error("deep failure"); }), "deep failure");
}

TEST(ErrorException, WhatIsLeftToStdExceptionAndGetMessageGivesTheMessage) {
    ErrorException ex("the message");
    EXPECT_EQ(ex.getMessage(), "the message");
    EXPECT_STRNE(ex.what(), "the message");
    const std::exception& base = ex;
    EXPECT_STREQ(base.what(), std::exception().what());
}
