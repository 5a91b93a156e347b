// testtime: the one deadline factor of the suite, NUVIK_TEST_TIME_FACTOR.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace testtime {

/// NUVIK_TEST_TIME_FACTOR, a whole number of 1 or more (1 when unset), which
/// the test command raises for slow builds and small machines. Any other
/// value ends the test program with a message: a mistyped factor would
/// otherwise pass unnoticed until a deadline is missed.
inline int factor() {
    static const int value = [] {
        const char* text = std::getenv("NUVIK_TEST_TIME_FACTOR");
        if (text == nullptr || *text == '\0') return 1;
        char* end = nullptr;
        long parsed = std::strtol(text, &end, 10);
        if (*end != '\0' || parsed < 1 || parsed > 1000) {
            std::fprintf(
                stderr,
                "NUVIK_TEST_TIME_FACTOR must be a whole number of 1 or more (it is \"%s\")\n",
                text);
            std::exit(2);
        }
        return static_cast<int>(parsed);
    }();
    return value;
}

/// The deadline of something that takes far less than `deadline` on a calm machine.
template <typename Rep, typename Period>
std::chrono::duration<Rep, Period> scaled(std::chrono::duration<Rep, Period> deadline) {
    return deadline * factor();
}

}  // namespace testtime
