// exceptionreport: names the exception being handled, and reports an error
// nobody caught with the program's frames where it was raised.
#include "exceptionreport.h"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <mutex>

#include "consolepriv.h"  // outputLineOpenBeforeErrors
#include "consoleview.h"
#include "currentexception.h"
#include "error.h"
#include "errorpriv.h"
#include "stackframes.h"
#include "strlib.h"  // startsWith
#include "throwframes.h"

using namespace nuvik;

namespace nuvik {

std::string uncaughtExceptionLine() {
    const std::optional<CurrentException> current = currentException();
    if (!current) return "Error: uncaught exception";
    try {
        throw;  // an error the program threw itself keeps its own line
    } catch (const ErrorException& ex) {
        return "Error: " + ex.getMessage();
    } catch (...) {
    }
    if (!current->isClass) return "Error: uncaught exception of type " + current->type;
    std::string line = "Error: uncaught exception " + current->type;
    if (current->what) line += ": " + *current->what;
    return line;
}

std::string lineEndBeforeReport() {
    if (consoleview::exists()) return std::string(1, consoleview::kStartOwnLine);
    return outputLineOpenBeforeErrors() ? "\n" : "";
}

std::string uncaughtExceptionReport() {
    return uncaughtExceptionLine() + "\n" + exceptionreport::thrownFrameLines();
}

namespace exceptionreport {

namespace {

std::atomic<std::size_t> reportColumns{0};

// The address a stand-in for __cxa_throw noted the exception being handled by.
const void* currentExceptionObject() {
    try {
        throw;
    } catch (const std::exception& ex) {
        return dynamic_cast<const void*>(&ex);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

namespace {

using crashreport::StackFrame;

// The error functions and the library's namespace, known by name where the
// code was built without debug information.
constexpr const char* kLibraryNames[] = {"error(", "errorOutOfLine(",
                                         "ErrorException::", "nuvik::"};

// The installed report: cut to the console's width where there is one.
std::string reportCutToConsole(const ErrorException& ex) {
    return lineEndBeforeReport() +
           uncaughtErrorReport(ex, reportColumns.load(std::memory_order_relaxed));
}

std::mutex terminateReportLock;
std::terminate_handler terminateBefore = nullptr;

// A thread the program started (or a destructor during unwinding) let an
// error out: std::terminate comes next. The report of where it was raised
// goes out before the abort, whose own report follows it.
[[noreturn]] void reportErrorBeforeTerminating() {
    const std::exception_ptr current = std::current_exception();
    if (current != nullptr) {
        try {
            std::rethrow_exception(current);
        } catch (const ErrorException& ex) {
            // Threads that fail together report one after the other.
            std::lock_guard<std::mutex> hold(terminateReportLock);
            std::cerr << reportCutToConsole(ex) << std::flush;
            std::abort();
        } catch (...) {
        }
    }
    if (terminateBefore != nullptr) terminateBefore();
    std::abort();
}

}  // namespace

bool isLibraryFrame(const StackFrame& frame) {
    if (!frame.file.empty()) return crashreport::isLibraryCode(frame);
    for (const char* name : kLibraryNames) {
        if (startsWith(frame.function, name)) return true;
    }
    return false;
}

std::vector<StackFrame> raisedFrames(std::vector<StackFrame> frames) {
    std::vector<StackFrame> program;
    for (const StackFrame& frame : crashreport::programFrames(std::move(frames))) {
        if (!isLibraryFrame(frame)) program.push_back(frame);
    }
    // Below the program's outermost frame, the runtime's are its callers
    // (exit running a static destructor, a thread's start), never its own.
    while (!program.empty() && crashreport::isRuntimeCode(program.back()))
        program.pop_back();
    return program;
}

namespace {

// The lines of the program's frames in a stack noted where something was
// raised or thrown, cut to `columns`, and a last line when the stack went on
// deeper than was noted.
std::string raisedFrameLines(const std::vector<std::uintptr_t>& addresses, std::size_t columns) {
    const std::vector<StackFrame> frames = raisedFrames(stackframes::resolve(addresses));
    std::string lines = crashreport::frameLines(frames, columns);
    // As many frames as a stack notes, and Main not among them: a deep recursion.
    const bool reachesMain = !frames.empty() && frames.back().function == "Main()";
    if (addresses.size() == ErrorException::kMaxStackAddresses && !reachesMain) {
        lines += "  ... deeper frames not shown\n";
    }
    return lines;
}

}  // namespace

std::string uncaughtErrorReport(const ErrorException& ex, std::size_t columns) {
    return errorLines(ex.getMessage(), ex.getDetail()) +
           raisedFrameLines(ex.getStackAddresses(), columns);
}

std::string thrownFrameLines() {
    const std::vector<std::uintptr_t> addresses =
        throwframes::whereThrown(currentExceptionObject());
    if (addresses.empty()) return "";
    return raisedFrameLines(addresses, reportColumns.load(std::memory_order_relaxed));
}

void setReportColumns(std::size_t columns) {
    reportColumns.store(columns, std::memory_order_relaxed);
}

void installErrorReports() {
    setUncaughtErrorReport(reportCutToConsole);
    std::terminate_handler before = std::set_terminate(reportErrorBeforeTerminating);
    if (before != reportErrorBeforeTerminating) terminateBefore = before;
}

}  // namespace exceptionreport

}  // namespace nuvik
