// programclock: the real clock with the skipped waits added, so that timers
// keep their pace against pauses when the pauses take no time.
#include "programclock.h"

#include <atomic>
#include <chrono>

namespace nuvik::programclock {

namespace {

const std::chrono::steady_clock::time_point& start() {
    static const std::chrono::steady_clock::time_point first = std::chrono::steady_clock::now();
    return first;
}

std::atomic<double> skipped{0};

}  // namespace

double now() {
    const std::chrono::duration<double, std::milli> real =
        std::chrono::steady_clock::now() - start();
    return real.count() + skipped.load();
}

void skip(double milliseconds) {
    if (milliseconds > 0) skipped.fetch_add(milliseconds);
}

}  // namespace nuvik::programclock
