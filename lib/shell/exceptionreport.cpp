// exceptionreport: names the exception being handled, and reports an error
// nobody caught with the program's frames where it was raised.
#include "exceptionreport.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <mutex>

#include "currentexception.h"
#include "error.h"
#include "errorpriv.h"
#include "stackframes.h"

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

namespace exceptionreport {

namespace {

using crashreport::StackFrame;
namespace fs = std::filesystem;

// The error functions and the library's namespace, known by name where the
// code was built without debug information.
constexpr const char* kLibraryNames[] = {"error(", "errorOutOfLine(",
                                         "ErrorException::", "nuvik::"};

bool startsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

bool liesIn(const fs::path& file, const fs::path& folder) {
    auto [folderEnd, fileAt] =
        std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return folderEnd == folder.end() && fileAt != file.end();
}

// An installed copy's headers lie in a folder include/nuvik, wherever the
// prefix is: one the program was compiled against, not one known here.
bool inInstalledIncludeFolder(const fs::path& file) {
    for (auto part = file.begin(); part != file.end(); ++part) {
        auto next = std::next(part);
        if (*part == "include" && next != file.end() && *next == "nuvik") return true;
    }
    return false;
}

// The C++ runtime's headers (std::thread's start, std::invoke), shared
// libraries (the C library's thread start) and code without debug information.
bool isRuntimeFrame(const StackFrame& frame) {
    const std::string& module = frame.module;
    const bool sharedLibrary =
        module.find(".so.") != std::string::npos ||
        (module.size() > 3 && module.compare(module.size() - 3, 3, ".so") == 0);
    return frame.file.empty() || frame.file.find("/include/c++/") != std::string::npos ||
           sharedLibrary;
}

// The folder holding the library's modules, as its sources were compiled:
// the paths in its debug information begin with it, as this file's name does.
std::string librarySourceFolder() {
    return fs::path(__FILE__).parent_path().parent_path().lexically_normal().string();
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
            std::cerr << uncaughtErrorReport(ex) << std::flush;
            std::abort();
        } catch (...) {
        }
    }
    if (terminateBefore != nullptr) terminateBefore();
    std::abort();
}

}  // namespace

bool isLibraryFrame(const StackFrame& frame, const std::string& librarySource) {
    if (frame.file.empty()) {
        for (const char* name : kLibraryNames) {
            if (startsWith(frame.function, name)) return true;
        }
        return false;
    }
    const fs::path file = fs::path(frame.file).lexically_normal();
    return liesIn(file, fs::path(librarySource).lexically_normal()) ||
           inInstalledIncludeFolder(file);
}

std::vector<StackFrame> raisedFrames(std::vector<StackFrame> frames,
                                     const std::string& librarySource) {
    frames = crashreport::programFrames(std::move(frames));
    const bool reachesMain = !frames.empty() && frames.back().function == "Main()";
    std::vector<StackFrame> program;
    for (const StackFrame& frame : frames) {
        if (!isLibraryFrame(frame, librarySource)) program.push_back(frame);
    }
    if (reachesMain) return program;
    // A thread of the program's own: its start lies below its outermost frame.
    auto outermost = std::find_if(program.rbegin(), program.rend(),
                                  [](const StackFrame& frame) { return !isRuntimeFrame(frame); });
    if (outermost != program.rend()) program.erase(outermost.base(), program.end());
    return program;
}

std::string uncaughtErrorReport(const ErrorException& ex) {
    const std::vector<std::uintptr_t> addresses = ex.getStackAddresses();
    const std::vector<StackFrame> frames =
        raisedFrames(stackframes::resolve(addresses), librarySourceFolder());
    std::string report =
        errorLines(ex.getMessage(), ex.getDetail()) + crashreport::frameLines(frames);
    // As many frames as an exception notes, and Main not among them: a deep recursion.
    const bool reachesMain = !frames.empty() && frames.back().function == "Main()";
    if (addresses.size() == ErrorException::kMaxStackAddresses && !reachesMain) {
        report += "  ... deeper frames not shown\n";
    }
    return report;
}

void installErrorReports() {
    setUncaughtErrorReport(uncaughtErrorReport);
    std::terminate_handler before = std::set_terminate(reportErrorBeforeTerminating);
    if (before != reportErrorBeforeTerminating) terminateBefore = before;
}

}  // namespace exceptionreport

}  // namespace nuvik
