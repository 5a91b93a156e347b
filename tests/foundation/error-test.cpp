// error-test: error's two paths, ErrorException, and the details of the
// collections' checks.
#include "error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "errortest.h"
#include "grid.h"
#include "queue.h"
#include "stack.h"
#include "vector.h"

TEST(ErrorExitPath, PrintsTheLineAndExitsWithStatusOne) {
    // EXPECT_EXIT runs the statement in a child process, so the exit does not end the test run,
    // and matches the pattern against what the child wrote to stderr. The anchors rule out extra
    // text.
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
    // In this fixture error throws instead of exiting, so the message can be caught and compared
    // in the same process.
    EXPECT_EQ(errorMessageOf([] { error("deep failure"); }), "deep failure");
}

TEST(ErrorExitPath, ADetailFollowsOnALineOfItsOwn) {
    // The detail stands indented and in parentheses on a second line; the backslashes make the
    // parentheses literal in the pattern.
    EXPECT_EXIT(error("boom", "index 3, size 3"), testing::ExitedWithCode(1),
                "^Error: boom\n  \\(index 3, size 3\\)\n$");
}

TEST(ErrorException, WhatAndGetMessageGiveTheMessage) {
    ErrorException ex("the message");
    EXPECT_EQ(ex.getMessage(), "the message");
    // Going through a std::exception reference checks that handlers which know only the standard
    // type still get the message.
    const std::exception& base = ex;
    EXPECT_STREQ(base.what(), "the message");
    // The temporary lives until the end of the full expression, so the pointer from what() is
    // still valid while it is compared.
    EXPECT_STREQ(ErrorException("").what(), "");
}

// Without inlining the function keeps a stack frame of its own, which the test below counts on for
// its minimum of three addresses.
[[gnu::noinline]] ErrorException madeHere() {
    return ErrorException("made");
}

TEST(ErrorException, NotesWhereItWasMadeAndCopiesKeepIt) {
    const ErrorException made = madeHere();
    const std::vector<std::uintptr_t> addresses = made.getStackAddresses();
    EXPECT_GE(addresses.size(), 3u);  // the constructor, madeHere, this test, ...
    EXPECT_LE(addresses.size(), ErrorException::kMaxStackAddresses);
    // The copy must carry the addresses of the original and not note the place where it was
    // copied.
    const ErrorException copy = made;
    EXPECT_EQ(copy.getStackAddresses(), addresses);
}

// The library's checks: their messages as they always were, what they know
// in the detail.
TEST_F(ErrorThrowPath, ChecksOfTheCollectionsGiveTheirDetail) {
    Vector<int> three;
    for (int i = 0; i < 3; i++)
        three.add(i);
    // The const reference selects the const operator[], which has a check of its own to test.
    const Vector<int>& constThree = three;
    Grid<int> grid(4, 4);
    Stack<int> stack;
    Queue<int> queue;
    // Each case pairs an action with the message and the detail it must raise. The vector holds 3
    // values, so index 3 is the first one past the end.
    const std::pair<std::function<void()>, std::pair<const char*, const char*>> cases[] = {
        {[&] { three[3]; }, {"Selection index out of range", "index 3, size 3"}},
        {[&] { constThree[-1]; }, {"Selection index out of range", "index -1, size 3"}},
        {[&] { three.get(7); }, {"get: index out of range", "index 7, size 3"}},
        {[&] { three.insert(4, 0); }, {"insert: index out of range", "index 4, size 3"}},
        {[&] { three.insert(-1, 0); }, {"insert: index out of range", "index -1, size 3"}},
        {[&] { three.remove(3); }, {"remove: index out of range", "index 3, size 3"}},
        {[&] { grid.get(4, 3); },
         {"get: Grid indices out of bounds", "row 4, column 3, grid of 4 by 4"}},
        {[&] { grid[5][0]; },
         {"Grid index values out of range", "row 5, column 0, grid of 4 by 4"}},
        {[&] { grid[0][-2]; },
         {"Grid index values out of range", "row 0, column -2, grid of 4 by 4"}},
        {[&] { stack.pop(); }, {"pop: Attempting to pop an empty stack", "the stack is empty"}},
        {[&] { queue.dequeue(); },
         {"dequeue: Attempting to dequeue an empty queue", "the queue is empty"}},
    };
    for (const auto& [action, expected] : cases) {
        try {
            action();
            // Reached only if the action raised nothing. ADD_FAILURE records that and lets the
            // remaining cases run.
            ADD_FAILURE() << "no error for " << expected.first << " (" << expected.second << ")";
        } catch (const ErrorException& ex) {
            EXPECT_EQ(ex.getMessage(), expected.first);
            EXPECT_EQ(ex.getDetail(), expected.second);
        }
    }
    // The failed insertion left the vector as it was.
    EXPECT_EQ(three.size(), 3);
}
