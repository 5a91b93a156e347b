// gui-stall: measures how long the GUI thread takes to answer while a test loads it.
#pragma once

#include <algorithm>
#include <memory>
#include <atomic>
#include <chrono>
#include <thread>

#include "guithread.h"

namespace reliability {

/**
 * Pings the GUI thread every 10 ms while `running` holds and returns the slowest answer
 * in milliseconds, or -1 when one ping went unanswered for 30 seconds.
 */
inline long longestGuiStall(const std::atomic<bool>& running) {
    using Clock = std::chrono::steady_clock;
    long slowest = 0;
    while (running) {
        auto sent = Clock::now();
        auto answered = std::make_shared<std::atomic<bool>>(false);
        nuvik::runOnGuiThread([answered] { *answered = true; });
        while (!*answered) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (Clock::now() - sent > std::chrono::seconds(30)) return -1;
        }
        auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
        slowest = std::max(slowest, static_cast<long>(took.count()));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return slowest;
}

}  // namespace reliability
