// error: the one way to report a failure the caller cannot mend.
#pragma once

// The library's headers are C++20; a program compiled for an older standard
// is told so before it meets the first construct that needs it.
#if __cplusplus < 202002L
#error "Nuvik needs C++20 or later: compile with -std=c++20 (or -std=c++23)"
#endif

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

/**
 * Reports a fatal failure with the message `msg`; never returns.
 *
 * Under `mainWrapper` it throws `ErrorException`. Before the wrapper runs, it
 * writes "Error: " and the message on the standard error stream and ends the
 * process with status 1 through `std::exit`.
 */
[[noreturn]] void error(std::string msg);

/**
 * `error(msg)` with a detail that the report of an uncaught error shows on a
 * line of its own under the message, in brackets: "  (index 3, size 3)". The
 * message, and so `getMessage()`, stays `msg`.
 */
[[noreturn]] void error(std::string msg, std::string detail);

/**
 * `error(msg)` for the library's own checks: kept out of line and cold, so a
 * check on a hot path costs a comparison and builds no string when it passes.
 */
[[noreturn, gnu::cold]] void errorOutOfLine(const char* msg);

/// The exception `error` throws under the main wrapper.
class ErrorException : public std::exception {
  public:
    /// Makes an exception that carries a copy of `message`, and notes where
    /// it was made.
    explicit ErrorException(std::string message);

    /// Makes an exception that carries `message` and a detail for its report.
    ErrorException(std::string message, std::string detail);

    /// Destroys the exception and its message.
    ~ErrorException() override;

    /// The message given to `error`, as `getMessage()` returns it.
    const char* what() const noexcept override;

    /// The message given to `error`.
    virtual std::string getMessage() const;

    /// The detail given to `error`, such as "index 3, size 3"; empty when none.
    const std::string& getDetail() const;

    /// Where the exception was made: the code addresses of the making
    /// thread's stack, innermost first, at most `kMaxStackAddresses` of them
    /// (none below `Main`). The report of an error nobody caught resolves
    /// them into functions and lines.
    std::vector<std::uintptr_t> getStackAddresses() const;

    /// Of a stack deeper than `kMaxStackAddresses` frames (a deep
    /// recursion), the code addresses of its outermost frames, down to
    /// `Main`, innermost first; at most `kMaxOutermostAddresses` of them.
    std::vector<std::uintptr_t> getOutermostStackAddresses() const;

    /// How many frames lay between those of getStackAddresses() and those of
    /// getOutermostStackAddresses(), noted in neither.
    std::size_t getFramesBetween() const;

    /// The most code addresses an exception notes from the innermost frame.
    static constexpr std::size_t kMaxStackAddresses = 64;

    /// The most code addresses it notes of a deeper stack's outermost frames.
    static constexpr std::size_t kMaxOutermostAddresses = 16;

  private:
    void noteWhereMade();

    std::string msg;
    std::string detailText;
    void* stackAddresses[kMaxStackAddresses];
    std::size_t stackAddressCount = 0;
    void* outermostAddresses[kMaxOutermostAddresses];
    std::size_t outermostAddressCount = 0;
    std::size_t addressesBetween = 0;
};

/// True once `mainWrapper` has started: `error` then throws instead of
/// ending the process. Set once, never reset.
extern std::atomic<bool> _errorsAreCatchable;
