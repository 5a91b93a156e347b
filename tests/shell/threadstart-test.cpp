// threadstart-test: every started thread has an alternate signal stack of its
// own, freed with it, and threads started by the program's are the program's.
#include "threadstart.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using nuvik::threadstart::isProgramThread;
using nuvik::threadstart::markProgramThread;

#ifdef NUVIK_SANITIZER_OWNS_SIGNALS
// A macro because GTEST_SKIP returns from the function it stands in: inside a helper it would
// leave only the helper, and the test would carry on.
#define SKIP_UNDER_SANITIZER() GTEST_SKIP() << "the sanitizer's runtime starts the threads"
#else
// An expression without effect, so the semicolon after the macro still ends a valid statement.
#define SKIP_UNDER_SANITIZER() (void)0
#endif

stack_t alternateStackOfThisThread() {
    stack_t current{};
    // With a null first argument this only queries, and it answers for the calling thread, so it
    // has to run inside the thread under test.
    sigaltstack(nullptr, &current);
    return current;
}

// The kernel lists one mapping per line, so stacks that are never unmapped show up as a growing
// count.
int mappingCount() {
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);)
        ++count;
    return count;
}

// Mappings of an alternate stack's size, 128 KiB, readable and writable.
int alternateStackSizedMappings() {
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);) {
        const std::size_t dash = line.find('-');
        const std::uintptr_t start = std::stoull(line.substr(0, dash), nullptr, 16);
        const std::uintptr_t end = std::stoull(line.substr(dash + 1), nullptr, 16);
        if (end - start == 128 * 1024 && line.find(" rw-p ") != std::string::npos) ++count;
    }
    return count;
}

TEST(ThreadStart, AStartedThreadHasAnAlternateStackAndKnowsItsStack) {
    SKIP_UNDER_SANITIZER();
    stack_t first{}, second{};
    std::uintptr_t lowest = 0;
    // Joining before the checks makes the captured locals safe to read; by then only the recorded
    // values are used, not the stack they describe.
    std::thread([&] {
        first = alternateStackOfThisThread();
        lowest = nuvik::threadstart::stackLowest();
    }).join();
    std::thread([&] { second = alternateStackOfThisThread(); }).join();
    EXPECT_FALSE(first.ss_flags & SS_DISABLE);
    EXPECT_GE(first.ss_size, 64u * 1024);
    EXPECT_NE(lowest, 0u);
    EXPECT_FALSE(second.ss_flags & SS_DISABLE);
}

TEST(ThreadStart, AThreadsAlternateStackGoesWithIt) {
    SKIP_UNDER_SANITIZER();
    std::thread([] {}).join();  // whatever the first thread sets up once
    const int before = mappingCount();
    for (int i = 0; i < 200; ++i)
        std::thread([] {}).join();
    // One mapping left behind per thread would add about 200, far beyond the 4 allowed for
    // unrelated changes.
    EXPECT_LE(mappingCount(), before + 4);
}

TEST(ThreadStart, ThreadsAliveAtOnceHaveStacksOfTheirOwnAndFewStayMapped) {
    SKIP_UNDER_SANITIZER();
    // More threads at once than stacks wait in the pool for reuse.
    constexpr int kThreads = 150;
    std::thread([] {}).join();
    const int before = alternateStackSizedMappings();
    std::vector<void*> stacks(kThreads);
    std::atomic<int> arrived{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            stacks[i] = alternateStackOfThisThread().ss_sp;
            ++arrived;
            while (arrived < kThreads)
                std::this_thread::yield();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(std::set<void*>(stacks.begin(), stacks.end()).size(), std::size_t{kThreads});
    EXPECT_EQ(std::count(stacks.begin(), stacks.end(), nullptr), 0);
    // The pool keeps some for the next threads; the rest went with theirs.
    EXPECT_LE(alternateStackSizedMappings(), before + 64);
}

TEST(ThreadStart, ThreadsStartedByTheProgramsAreTheProgramsToo) {
    SKIP_UNDER_SANITIZER();
    // Each flag starts as the opposite of what is expected, so a thread that never stored its
    // answer fails the test.
    bool otherThread = true, programThread = false, startedByIt = false, startedByThat = false;
    std::thread([&] { otherThread = isProgramThread(); }).join();
    std::thread([&] {
        // Marked before the nested threads start. Neither of them marks itself, so the innermost
        // one shows that the mark passes on through a thread that only inherited it.
        markProgramThread();
        programThread = isProgramThread();
        std::thread([&] {
            startedByIt = isProgramThread();
            std::thread([&] { startedByThat = isProgramThread(); }).join();
        }).join();
    }).join();
    EXPECT_FALSE(otherThread);
    EXPECT_TRUE(programThread);
    EXPECT_TRUE(startedByIt);
    EXPECT_TRUE(startedByThat);
    EXPECT_FALSE(isProgramThread());  // the test's own thread was never marked
}

}  // namespace
