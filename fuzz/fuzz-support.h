// fuzz-support: checks shared by the fuzz targets; a failed check aborts so libFuzzer keeps the
// input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "error.h"

namespace fuzz {

/// Reports a broken expectation and aborts, which libFuzzer records as a crash.
[[noreturn]] inline void fail(const char* file, int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what.c_str());
    std::abort();
}

/// Makes `error` throw, as it does under the main wrapper, so a rejected input
/// ends in a catchable `ErrorException` instead of ending the process.
inline void catchErrors() {
    _errorsAreCatchable = true;
}

/// Runs `operation`, which must fail through `error` with exactly `message`.
template <typename Operation>
void expectError(const char* file, int line, Operation operation, const std::string& message) {
    try {
        operation();
    } catch (const ErrorException& e) {
        if (e.getMessage() != message) fail(file, line, "message \"" + e.getMessage() + "\"");
        return;
    }
    fail(file, line, "no error, expected \"" + message + "\"");
}

/// The message of the `ErrorException` that `operation` throws, or nothing
/// (`failed` false) when it returns normally.
template <typename Operation>
std::string errorMessageOf(Operation operation, bool& failed) {
    failed = false;
    try {
        operation();
    } catch (const ErrorException& e) {
        failed = true;
        return e.getMessage();
    }
    return {};
}

}  // namespace fuzz

#define FUZZ_CHECK(condition) ((condition) ? (void)0 : ::fuzz::fail(__FILE__, __LINE__, #condition))
#define FUZZ_EXPECT_ERROR(operation, message) \
    ::fuzz::expectError(                      \
        __FILE__, __LINE__, [&] { operation; }, message)
