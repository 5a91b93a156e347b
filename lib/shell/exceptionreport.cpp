// exceptionreport: names the exception being handled, and reports an error
// nobody caught with the program's frames where it was raised, and any other
// exception that leaves Main from the terminate handler, where the frames
// that threw it are still on the stack.
#include "exceptionreport.h"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <mutex>
#include <new>

#include "consolepriv.h"  // outputLineOpenBeforeErrors
#include "consoleview.h"
#include "currentexception.h"
#include "error.h"
#include "errorpriv.h"
#include "shellstate.h"
#include "stackframes.h"
#include "strlib.h"       // startsWith
#include "threadstart.h"  // isProgramThread

using namespace nuvik;

namespace nuvik {

std::string uncaughtExceptionLine() {
    const std::optional<CurrentException> current = currentException();
    if (!current) return "Error: uncaught exception";
    try {
        throw;  // an error the program threw itself keeps its own line
    } catch (const ErrorException& ex) {
        return "Error: " + ex.getMessage();
    } catch (const std::bad_array_new_length&) {
        // a negative or huge count, not a lack of memory: named as usual
    } catch (const std::bad_alloc&) {
        return "Error: the program ran out of memory: it asked for more than there is (" +
               current->type + ")";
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

using crashreport::StackFrame;

// Made as the reports are installed, before the terminate handler can read it.
shell::ExceptionReportState& reportState() {
    return shell::state().exceptionReport;
}

std::size_t reportColumns() {
    return reportState().reportColumns.load(std::memory_order_relaxed);
}

// The error functions and the library's namespace, known by name where the
// code was built without debug information.
constexpr const char* kLibraryNames[] = {"error(", "errorOutOfLine(",
                                         "ErrorException::", "nuvik::"};

// The installed report: cut to the console's width where there is one.
std::string reportCutToConsole(const ErrorException& ex) {
    return lineEndBeforeReport() + uncaughtErrorReport(ex, reportColumns());
}

[[noreturn]] void exitWithStatus1() {
    std::exit(1);
}

// How the program ends after an exception left Main.
ProgramEnding endingAfterUncaughtException() {
    const ProgramEnding ending = reportState().endAfterUncaughtException.load();
    return ending != nullptr ? ending : exitWithStatus1;
}

bool isErrorException(const std::exception_ptr& current) {
    try {
        std::rethrow_exception(current);
    } catch (const ErrorException&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The runtime found no handler for an exception thrown on the thread that
// runs Main, and left the stack as it was: the exception left Main. Not so
// while another exception unwinds the stack (a destructor that throws) nor
// for an error, which only a function that may not throw stops short of
// mainWrapper's catch: std::terminate was called for those.
bool exceptionLeftMain(const std::exception_ptr& current) {
    // The frame to note is set on the GUI thread too, around a painter.
    const bool runsMain = gOutermostFrameToNote != 0 && threadstart::isProgramThread();
    return current != nullptr && runsMain && std::uncaught_exceptions() == 0 &&
           !isErrorException(current);
}

// The terminate handler. An exception other than an error that leaves Main
// is reported with the frames where it was thrown, and the program ends as
// the shell ends it. A thread the program started (or a destructor during
// unwinding) that lets an error out: the report of where it was raised goes
// out before the abort, whose own report follows it.
[[noreturn]] void reportBeforeTerminating() {
    const std::exception_ptr current = std::current_exception();
    if (exceptionLeftMain(current)) {
        std::cerr << lineEndBeforeReport() + uncaughtExceptionReport() << std::flush;
        endingAfterUncaughtException()();
    }
    if (current != nullptr) {
        try {
            std::rethrow_exception(current);
        } catch (const ErrorException& ex) {
            // Threads that fail together report one after the other.
            std::lock_guard<std::mutex> hold(reportState().terminateReportLock);
            std::cerr << reportCutToConsole(ex) << std::flush;
            std::abort();
        } catch (...) {
        }
    }
    if (std::terminate_handler before = reportState().terminateBefore) before();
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

namespace {

std::vector<StackFrame> withoutLibraryFrames(const std::vector<StackFrame>& frames) {
    std::vector<StackFrame> program;
    for (const StackFrame& frame : frames) {
        if (!isLibraryFrame(frame)) program.push_back(frame);
    }
    return program;
}

// Below the program's outermost frame, the runtime's are its callers (exit
// running a static destructor, a thread's start), never its own.
void dropRuntimeCallers(std::vector<StackFrame>& program) {
    while (!program.empty() && crashreport::isRuntimeCode(program.back()))
        program.pop_back();
}

}  // namespace

std::vector<StackFrame> raisedFrames(std::vector<StackFrame> frames) {
    std::vector<StackFrame> program =
        withoutLibraryFrames(crashreport::programFrames(std::move(frames)));
    dropRuntimeCallers(program);
    return program;
}

crashreport::StackEnds raisedFrames(crashreport::StackEnds stack) {
    stack = crashreport::programFrames(std::move(stack));
    stack.innermost = withoutLibraryFrames(stack.innermost);
    stack.outermost = withoutLibraryFrames(stack.outermost);
    dropRuntimeCallers(stack.outermost.empty() ? stack.innermost : stack.outermost);
    return stack;
}

namespace {

std::vector<std::uintptr_t> addressesOf(void* const* noted, std::size_t count) {
    std::vector<std::uintptr_t> addresses;
    for (std::size_t i = 0; i < count; ++i)
        addresses.push_back(reinterpret_cast<std::uintptr_t>(noted[i]));
    return addresses;
}

// The runtime's functions that raise an exception: above them on a stack
// stand only the runtime's and the terminate handler's frames.
bool throwsTheException(const StackFrame& frame) {
    return frame.function == "__cxa_throw" || frame.function == "__cxa_rethrow" ||
           startsWith(frame.function, "std::rethrow_exception(");
}

void dropFramesThatThrew(std::vector<StackFrame>& frames) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!throwsTheException(frames[i])) continue;
        frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return;
    }
}

bool isStandardException() {
    try {
        throw;
    } catch (const std::exception&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

std::string uncaughtErrorReport(const ErrorException& ex, std::size_t columns) {
    const crashreport::StackEnds stack = stackframes::resolveEnds(
        ex.getStackAddresses(), ex.getFramesBetween(), ex.getOutermostStackAddresses(), false);
    return errorLines(ex.getMessage(), ex.getDetail()) +
           crashreport::stackLines(raisedFrames(stack), columns);
}

std::string thrownFrameLines() {
    if (!isStandardException()) return "";
    void* innermost[ErrorException::kMaxStackAddresses];
    void* outermost[ErrorException::kMaxOutermostAddresses];
    const NotedStackEnds noted =
        noteStackEnds(innermost, ErrorException::kMaxStackAddresses, outermost,
                      ErrorException::kMaxOutermostAddresses, gOutermostFrameToNote);
    crashreport::StackEnds stack =
        stackframes::resolveEnds(addressesOf(innermost, noted.innermost), noted.between,
                                 addressesOf(outermost, noted.outermost), false);
    dropFramesThatThrew(stack.innermost);
    return crashreport::stackLines(raisedFrames(stack), reportColumns());
}

void setUncaughtExceptionEnding(ProgramEnding ending) {
    reportState().endAfterUncaughtException = ending;
}

void setReportColumns(std::size_t columns) {
    reportState().reportColumns.store(columns, std::memory_order_relaxed);
}

void installErrorReports() {
    shell::ExceptionReportState& s = reportState();
    setUncaughtErrorReport(reportCutToConsole);
    std::terminate_handler before = std::set_terminate(reportBeforeTerminating);
    if (before != reportBeforeTerminating) s.terminateBefore = before;
}

}  // namespace exceptionreport

}  // namespace nuvik
