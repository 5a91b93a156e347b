// timer-test: the interval timer's counts, stop and replacement, from the
// program thread and from the GUI thread itself (the no-console mode).
#include "gevents.h"

#include "guitest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Counts the timer events queued now, dropping everything taken.
int takeQueuedTicks() {
    int ticks = 0;
    GEvent e;
    while (getNextEvent(e)) {
        if (e.getEventClass() == TIMER_EVENT) ticks++;
    }
    return ticks;
}

// Waits for the next event, which must be a tick.
void waitForTick() {
    GEvent e;
    waitForEvent(e);
    ASSERT_EQ(e.toString(), "GTimerEvent:TIMER_TICKED()");
}

TEST(IntervalTimer, CountOfThreePostsExactlyThreeTicksAtTheInterval) {
    const auto start = Clock::now();
    startIntervalTimer(40, 3);
    for (int i = 0; i < 3; i++)
        waitForTick();
    // Three intervals have passed (a timer may fire a little early, not 40 ms).
    EXPECT_GE(Clock::now() - start, milliseconds(100));
    std::this_thread::sleep_for(milliseconds(250));
    EXPECT_EQ(takeQueuedTicks(), 0);
}

TEST(IntervalTimer, CountOfZeroPostsOneTick) {
    startIntervalTimer(20, 0);
    waitForTick();
    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_EQ(takeQueuedTicks(), 0);
}

TEST(IntervalTimer, WithoutCountTicksUntilStopped) {
    startIntervalTimer(10);
    for (int i = 0; i < 5; i++)
        waitForTick();
    stopIntervalTimer();
    takeQueuedTicks();  // ticks posted before the stop stay queued
    std::this_thread::sleep_for(milliseconds(150));
    EXPECT_EQ(takeQueuedTicks(), 0);
    stopIntervalTimer();  // stopping a stopped timer does nothing
}

TEST(IntervalTimer, ReplacementStopsTheFirstAndKeepsItsOwnCount) {
    startIntervalTimer(10);
    waitForTick();
    waitForTick();
    startIntervalTimer(60, 2);
    takeQueuedTicks();  // the first timer's ticks from before the replacement
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_EQ(takeQueuedTicks(), 2);
}

TEST(IntervalTimer, StopWithoutATimerAndStartBeforeAnyWindow) {
    stopIntervalTimer();
    startIntervalTimer(15, 1);
    waitForTick();
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(takeQueuedTicks(), 0);
}

TEST(IntervalTimer, TimerWithoutAnIntervalFiresOnceInsteadOfFlooding) {
    startIntervalTimer(0);
    waitForTick();
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(takeQueuedTicks(), 0);
    stopIntervalTimer();
}

TEST(IntervalTimer, WaitsOnTheGuiThreadServeTheTimer) {
    // Without a console the program runs on the GUI thread: its waits must
    // keep the event loop going or the timer could never fire.
    int ticks = 0;
    guitest::onGuiThread([&] {
        startIntervalTimer(15, 3);
        for (int i = 0; i < 3; i++) {
            GEvent e;
            waitForEvent(e);
            if (e.getEventClass() == TIMER_EVENT) ticks++;
        }
    });
    EXPECT_EQ(ticks, 3);
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(takeQueuedTicks(), 0);
}

}  // namespace
