// startup-test: mainWrapper around a Main the tests choose.
#include "startup.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "error.h"

namespace {
// Runs mainWrapper around a Main whose body the test supplies, and checks the return value, the
// text on stderr and the state of the error switch. mainWrapper calls Main and Main calls
// mainBody, so a test has to set mainBody first. A body can hold references to the locals of its
// test and is good only while that test runs.
std::function<int()> mainBody;
}

int Main() {
    return mainBody();
}

namespace {

struct Tracked {
    bool* destroyed;
    ~Tracked() { *destroyed = true; }
};

// A call with depth 5 opens six frames, depths 5 to 0, and fails in the last. They share one flag,
// so true shows that unwinding ran at least one destructor, not that it ran all six.
void failDeepInside(int depth, bool* destroyed) {
    Tracked guard{destroyed};
    if (depth < 0) return;
    if (depth == 0) error("x");
    failDeepInside(depth - 1, destroyed);
}

}  // namespace

class MainWrapper : public testing::Test {
  protected:
    // mainWrapper leaves the switch on, which would otherwise carry over to later tests in the
    // same process.
    void TearDown() override { _errorsAreCatchable = false; }
};

TEST_F(MainWrapper, ReturnsWhatMainReturnsAndMakesErrorsCatchable) {
    bool sawCatchable = false;
    mainBody = [&] {
        sawCatchable = _errorsAreCatchable;
        return 7;
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(mainWrapper(), 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(sawCatchable);
}

TEST_F(MainWrapper, ErrorDeepInsideMainPrintsTheLineUnwindsAndReturnsOne) {
    bool destroyed = false;
    mainBody = [&] {
        failDeepInside(5, &destroyed);
        return 0;
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(mainWrapper(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: x\n");
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(_errorsAreCatchable) << "the switch is never reset";
}

TEST_F(MainWrapper, AnErrorsDetailFollowsItsLine) {
    // The return type is spelled out because the body has no return statement to deduce int from.
    mainBody = []() -> int { error("x", "index 3, size 3"); };
    testing::internal::CaptureStderr();
    EXPECT_EQ(mainWrapper(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: x\n  (index 3, size 3)\n");
}

[[gnu::noinline]] std::size_t framesNotedHere() {
    return ErrorException("x").getStackAddresses().size();
}

TEST_F(MainWrapper, ErrorsInMainNoteNoFrameBelowIt) {
    std::size_t inMain = 0;
    mainBody = [&] {
        inMain = framesNotedHere();
        return 0;
    };
    EXPECT_EQ(mainWrapper(), 0);
    // Outside Main every frame is noted: the test's own, mainWrapper's and
    // those of the test runner below them.
    const std::size_t outside = framesNotedHere();
    EXPECT_GE(inMain, 3u);  // the constructor, framesNotedHere, the lambda, ...
    // The lambda runs deeper than this point, so a walk that did not stop at Main would give the
    // larger number inside.
    EXPECT_GT(outside, inMain + 3);
}

TEST_F(MainWrapper, OtherExceptionsPassThroughWithoutOutput) {
    mainBody = []() -> int { throw std::runtime_error("other"); };
    testing::internal::CaptureStderr();
    EXPECT_THROW(mainWrapper(), std::runtime_error);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(MainFlags, StartsAtZero) {
    EXPECT_EQ(_mainFlags, 0);
}
