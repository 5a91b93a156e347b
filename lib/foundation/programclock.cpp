// programclock: the time as the program sees it at a pause scale of 0: the
// waits it skipped, plus the real time it spent polling with nothing to take.
#include "programclock.h"

#include "foundationstate.h"

#include <chrono>
#include <mutex>
#include <optional>

namespace nuvik::programclock {

namespace {

using RealTime = std::chrono::steady_clock::time_point;

// The program's work between two pauses counts for nothing, so that a run
// replays on a busy machine as on an idle one; only a program polling in a
// loop, which no skipped wait would ever move on, sees the real time pass.
foundation::ProgramClock& clock() {
    return foundation::state().clock;
}

}  // namespace

double now() {
    std::lock_guard<std::mutex> hold(clock().lock);
    return clock().elapsed;
}

void skip(double milliseconds) {
    if (!(milliseconds > 0)) return;
    std::lock_guard<std::mutex> hold(clock().lock);
    clock().elapsed += milliseconds;
    clock().lastEmptyPoll.reset();
}

void pollStarts() {
    std::lock_guard<std::mutex> hold(clock().lock);
    if (!clock().lastEmptyPoll) return;
    const RealTime real = std::chrono::steady_clock::now();
    clock().elapsed +=
        std::chrono::duration<double, std::milli>(real - *clock().lastEmptyPoll).count();
    clock().lastEmptyPoll = real;
}

void pollFoundNothing() {
    std::lock_guard<std::mutex> hold(clock().lock);
    clock().lastEmptyPoll = std::chrono::steady_clock::now();
}

}  // namespace nuvik::programclock
