// error-test: error before and under the main wrapper.
#include "error.h"

#include <gtest/gtest.h>

TEST(Error, ExitsWithStatusOneBeforeWrapper) {
    EXPECT_EXIT(error("boom"), testing::ExitedWithCode(1), "^Error: boom\n$");
}
