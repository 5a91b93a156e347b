// errorpriv: the lines that report an error, shared by error's exit path and
// the reports of errors nobody caught, and the shell's hook for the latter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ErrorException;

namespace nuvik {

/// The thread's outermost frame an ErrorException notes: the address of
/// mainWrapper's own frame while Main runs on this thread, 0 (every frame) otherwise.
extern thread_local std::uintptr_t gOutermostFrameToNote;

/// While it lives, the ErrorExceptions made on this thread note their frames
/// down to `frame` (a caller's `__builtin_frame_address(0)`) and no further:
/// the frames of the library's caller are nobody's concern in a report.
class OutermostFrameToNote {
  public:
    explicit OutermostFrameToNote(void* frame) : before(gOutermostFrameToNote) {
        gOutermostFrameToNote = reinterpret_cast<std::uintptr_t>(frame);
    }
    ~OutermostFrameToNote() { gOutermostFrameToNote = before; }
    OutermostFrameToNote(const OutermostFrameToNote&) = delete;
    OutermostFrameToNote& operator=(const OutermostFrameToNote&) = delete;

  private:
    std::uintptr_t before;
};

/// Notes the return addresses of the calling thread's stack into `into`,
/// innermost first, at most `capacity` of them and none below the outermost
/// frame to note; returns their count. Cheap: nothing is resolved, and
/// nothing is allocated.
std::size_t noteStackAddresses(void** into, std::size_t capacity);

/// How many addresses noteStackEnds put where.
struct NotedStackEnds {
    std::size_t innermost = 0;  ///< in its `innermost`
    std::size_t outermost = 0;  ///< in its `outermost`
    std::size_t between = 0;    ///< walked past, noted in neither
};

/**
 * Notes a stack at both ends: the code addresses of the calling thread's
 * frames, innermost first, the first `innermostCapacity` of them into
 * `innermost` and, of a stack deeper than that, the last `outermostCapacity`
 * (at most 64) into `outermost` (innermost first too), so that a report of a deep
 * recursion still reaches its start. Walks no frame whose caller's stack
 * lies beyond `outermostFrame` (0: every frame; gOutermostFrameToNote below
 * Main). Allocates nothing; once the unwinder has run on the thread it is
 * safe in a signal handler, on any stack.
 */
NotedStackEnds noteStackEnds(void** innermost, std::size_t innermostCapacity, void** outermost,
                             std::size_t outermostCapacity, std::uintptr_t outermostFrame);

/// "Error: " and the message, then "  (" the detail ")" on a line of its
/// own when there is one; every line ended.
std::string errorLines(const std::string& message, const std::string& detail);

/// The text written on standard error for an ErrorException nobody caught,
/// every line ended.
using UncaughtErrorReport = std::string (*)(const ErrorException& ex);

/// Installs the report of errors nobody caught; the shell's adds where the
/// error was raised. Until then (and after a null) it is the error's lines
/// alone.
void setUncaughtErrorReport(UncaughtErrorReport report);

/// The installed report of `ex`.
std::string uncaughtErrorText(const ErrorException& ex);

}  // namespace nuvik
