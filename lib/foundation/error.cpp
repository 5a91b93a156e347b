// error: fatal-error reporting, by exception under the wrapper, by exit before it.
#include "error.h"

#if !defined(__EMSCRIPTEN__)
#include <unwind.h>  // _Unwind_Backtrace: where an ErrorException is made
#endif

#include <cstdlib>
#include <iostream>
#include <utility>

#include "errorpriv.h"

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

// Only the addresses, which is cheap: an error the program catches never
// needs them resolved. Each frame unwound costs about as much as a frame a
// throw unwinds, so the frames below Main are not walked at all.
void ErrorException::noteWhereMade() {
    stackAddressCount = noteStackAddresses(stackAddresses, kMaxStackAddresses);
}

#if defined(__EMSCRIPTEN__)
// A WebAssembly program cannot walk its own stack: the browser's reports name
// the functions instead.
std::size_t nuvik::noteStackAddresses(void**, std::size_t) {
    return 0;
}
#else
namespace {

struct FramesNoted {
    void** addresses;
    std::size_t count;
    std::size_t capacity;
    std::uintptr_t outermost;
};

_Unwind_Reason_Code noteFrame(_Unwind_Context* context, void* state) {
    auto* noted = static_cast<FramesNoted*>(state);
    if (noted->count == noted->capacity) return _URC_END_OF_STACK;
    // A frame whose caller's stack lies beyond the outermost frame is below Main.
    if (noted->outermost != 0 && _Unwind_GetCFA(context) > noted->outermost) {
        return _URC_END_OF_STACK;
    }
    noted->addresses[noted->count++] = reinterpret_cast<void*>(_Unwind_GetIP(context));
    return _URC_NO_REASON;
}

}  // namespace

std::size_t nuvik::noteStackAddresses(void** into, std::size_t capacity) {
    FramesNoted noted{into, 0, capacity, gOutermostFrameToNote};
    _Unwind_Backtrace(noteFrame, &noted);
    return noted.count;
}
#endif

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

std::string nuvik::errorLines(const std::string& message, const std::string& detail) {
    std::string lines = "Error: " + message + "\n";
    if (!detail.empty()) lines += "  (" + detail + ")\n";
    return lines;
}

namespace {

std::string errorLinesOf(const ErrorException& ex) {
    return errorLines(ex.getMessage(), ex.getDetail());
}

std::atomic<UncaughtErrorReport> uncaughtErrorReport{errorLinesOf};

}  // namespace

void nuvik::setUncaughtErrorReport(UncaughtErrorReport report) {
    uncaughtErrorReport = report != nullptr ? report : errorLinesOf;
}

std::string nuvik::uncaughtErrorText(const ErrorException& ex) {
    return uncaughtErrorReport.load()(ex);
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
