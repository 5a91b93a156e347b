// pool: the work both thread programs time: a pool of threads started and
// joined, again and again, each thread doing next to nothing.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

constexpr int kPoolThreads = 500;
constexpr int kPoolRounds = 20;

/// Seconds to start and join kPoolThreads threads kPoolRounds times.
inline double poolSeconds() {
    std::atomic<int> ran{0};
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kPoolRounds; ++round) {
        std::vector<std::thread> pool;
        pool.reserve(kPoolThreads);
        for (int i = 0; i < kPoolThreads; ++i)
            pool.emplace_back([&ran] { ran.fetch_add(1, std::memory_order_relaxed); });
        for (std::thread& thread : pool)
            thread.join();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return ran == kPoolThreads * kPoolRounds ? elapsed.count() : -1;
}
