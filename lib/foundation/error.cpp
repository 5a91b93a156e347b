// error: fatal-error reporting, by exception under the wrapper, by exit before it.
#include "error.h"

#if !defined(__EMSCRIPTEN__)
#include <unwind.h>  // _Unwind_Backtrace: where an ErrorException is made
#endif

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "errorpriv.h"
#include "foundationstate.h"

using namespace nuvik;

// Atomic because errors may be raised on any thread after the program thread
// has set it.
std::atomic<bool> _errorsAreCatchable{false};
thread_local std::uintptr_t nuvik::gOutermostFrameToNote = 0;

ErrorException::ErrorException(std::string message) : msg(std::move(message)) {
    noteWhereMade();
}

ErrorException::ErrorException(std::string message, std::string detail)
    : msg(std::move(message)), detailText(std::move(detail)) {
    noteWhereMade();
}

ErrorException::~ErrorException() = default;

#if defined(__EMSCRIPTEN__)
namespace nuvik::webstack {
// The web back end's (foundation/web/webstack-web.cpp): the program's functions
// as the browser names them.
std::size_t noteFunctions(void** into, std::size_t capacity);
}  // namespace nuvik::webstack

// A WebAssembly program cannot walk its own stack: it notes the functions the
// browser names, innermost first, up to Main.
NotedStackEnds nuvik::noteStackEnds(void** innermost, std::size_t innermostCapacity, void**,
                                    std::size_t, std::uintptr_t) {
    NotedStackEnds counts;
    counts.innermost = webstack::noteFunctions(innermost, innermostCapacity);
    return counts;
}
#else
namespace {

// A walk that has gone this far is on a broken stack, not a deep one (a
// stack of 8 MiB holds at most half a million frames).
constexpr std::size_t kMostFramesWalked = 4'000'000;
// The most outermost frames a walk keeps.
constexpr std::size_t kMostOutermostFrames = 64;

struct FramesNoted {
    void** innermost;
    std::size_t innermostCapacity;
    void** outermost;  // a ring of the last frames past the innermost
    std::size_t outermostCapacity;
    std::uintptr_t outermostFrame;
    std::size_t walked = 0;
    bool ownFramePassed = false;
};

_Unwind_Reason_Code noteFrame(_Unwind_Context* context, void* state) {
    auto* noted = static_cast<FramesNoted*>(state);
    // The first frame is noteStackEnds' own: nobody's concern.
    if (!noted->ownFramePassed) {
        noted->ownFramePassed = true;
        return _URC_NO_REASON;
    }
    // A frame whose caller's stack lies beyond the outermost frame is below Main.
    if (noted->outermostFrame != 0 && _Unwind_GetCFA(context) > noted->outermostFrame) {
        return _URC_END_OF_STACK;
    }
    void* address = reinterpret_cast<void*>(_Unwind_GetIP(context));
    if (noted->walked < noted->innermostCapacity) {
        noted->innermost[noted->walked++] = address;
        return _URC_NO_REASON;
    }
    if (noted->outermostCapacity == 0 || noted->walked == kMostFramesWalked) {
        return _URC_END_OF_STACK;
    }
    const std::size_t past = noted->walked++ - noted->innermostCapacity;
    noted->outermost[past % noted->outermostCapacity] = address;
    return _URC_NO_REASON;
}

// The ring's frames in their order on the stack, the oldest noted first.
void putRingInOrder(void** ring, std::size_t capacity, std::size_t written) {
    if (written <= capacity) return;
    const std::size_t first = written % capacity;
    void* ordered[kMostOutermostFrames];
    for (std::size_t i = 0; i < capacity; ++i)
        ordered[i] = ring[(first + i) % capacity];
    for (std::size_t i = 0; i < capacity; ++i)
        ring[i] = ordered[i];
}

}  // namespace

// Out of line, so that its own frame is the first one walked.
[[gnu::noinline]] NotedStackEnds nuvik::noteStackEnds(void** innermost,
                                                      std::size_t innermostCapacity,
                                                      void** outermost,
                                                      std::size_t outermostCapacity,
                                                      std::uintptr_t outermostFrame) {
    outermostCapacity = std::min(outermostCapacity, kMostOutermostFrames);
    FramesNoted noted{innermost, innermostCapacity, outermost, outermostCapacity, outermostFrame};
    _Unwind_Backtrace(noteFrame, &noted);
    NotedStackEnds counts;
    counts.innermost = std::min(noted.walked, innermostCapacity);
    const std::size_t past = noted.walked - counts.innermost;
    counts.outermost = std::min(past, outermostCapacity);
    counts.between = past - counts.outermost;
    if (outermostCapacity > 0) putRingInOrder(outermost, outermostCapacity, past);
    return counts;
}
#endif

// Only the addresses, which is cheap: an error the program catches never
// needs them resolved. Each frame unwound costs about as much as a frame a
// throw unwinds, so the frames below Main are not walked at all.
void ErrorException::noteWhereMade() {
    const NotedStackEnds noted =
        noteStackEnds(stackAddresses, kMaxStackAddresses, outermostAddresses,
                      kMaxOutermostAddresses, gOutermostFrameToNote);
    stackAddressCount = noted.innermost;
    outermostAddressCount = noted.outermost;
    addressesBetween = noted.between;
}

std::size_t nuvik::noteStackAddresses(void** into, std::size_t capacity) {
    return noteStackEnds(into, capacity, nullptr, 0, gOutermostFrameToNote).innermost;
}

const char* ErrorException::what() const noexcept {
    return msg.c_str();
}

std::string ErrorException::getMessage() const {
    return msg;
}

const std::string& ErrorException::getDetail() const {
    return detailText;
}

std::vector<std::uintptr_t> ErrorException::getStackAddresses() const {
    std::vector<std::uintptr_t> addresses;
    addresses.reserve(stackAddressCount);
    for (std::size_t i = 0; i < stackAddressCount; ++i)
        addresses.push_back(reinterpret_cast<std::uintptr_t>(stackAddresses[i]));
    return addresses;
}

std::vector<std::uintptr_t> ErrorException::getOutermostStackAddresses() const {
    std::vector<std::uintptr_t> addresses;
    for (std::size_t i = 0; i < outermostAddressCount; ++i)
        addresses.push_back(reinterpret_cast<std::uintptr_t>(outermostAddresses[i]));
    return addresses;
}

std::size_t ErrorException::getFramesBetween() const {
    return addressesBetween;
}

std::string nuvik::errorLines(const std::string& message, const std::string& detail) {
    std::string lines = "Error: " + message + "\n";
    if (!detail.empty()) lines += "  (" + detail + ")\n";
    return lines;
}

namespace {

std::string errorLinesOf(const ErrorException& ex) {
    return errorLines(ex.getMessage(), ex.getDetail());
}

}  // namespace

void nuvik::setUncaughtErrorReport(UncaughtErrorReport report) {
    nuvik::foundation::state().uncaughtErrorReport = report;
}

std::string nuvik::uncaughtErrorText(const ErrorException& ex) {
    UncaughtErrorReport report = nuvik::foundation::state().uncaughtErrorReport.load();
    return (report != nullptr ? report : errorLinesOf)(ex);
}

namespace {

// Before the wrapper: the error's lines on standard error, then the end.
[[noreturn]] void exitWithError(const std::string& msg, const std::string& detail) {
    // One write, flushed, as std::endl would.
    std::cerr << errorLines(msg, detail) << std::flush;
    // exit rather than abort, so that atexit handlers and static destructors run.
    std::exit(1);
}

}  // namespace

// Each throws its exception itself rather than through another: a string
// made on the way would be one more cleanup for the throw to run.
void error(std::string msg) {
    if (_errorsAreCatchable) throw ErrorException(std::move(msg));
    exitWithError(msg, "");
}

void error(std::string msg, std::string detail) {
    if (_errorsAreCatchable) throw ErrorException(std::move(msg), std::move(detail));
    exitWithError(msg, detail);
}

void errorOutOfLine(const char* msg) {
    if (_errorsAreCatchable) throw ErrorException(msg);
    exitWithError(msg, "");
}
