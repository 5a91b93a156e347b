// crashreport: signal names, the program's frames of a stack and the lines of
// a crash report, the runtime's frames above the program's collapsed.
#include "crashreport.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include "framenames.h"
#include "strlib.h"       // startsWith
#include "threadstart.h"  // kThreadEntryFunction

namespace nuvik::crashreport {

namespace {

// A frame's function is cut no shorter than this to fit a line: its file
// and line, which are never cut, may take the rest.
constexpr std::size_t kShortestCutFunction = 24;

bool inCLibrary(const StackFrame& frame) {
    for (const char* module : {"libc.so", "libm.so", "ld-linux"}) {
        if (startsWith(frame.module, module)) return true;
    }
    return false;
}

// The names of the C++ runtime's functions, which a program links into
// itself with -static-libstdc++ (without their debug information): a
// program may define nothing in these namespaces, nor such reserved names.
bool hasRuntimeName(const StackFrame& frame) {
    for (const char* name :
         {"std::", "__cxxabiv1::", "__gnu_cxx::", "__cxa_", "_Unwind_", "__gxx_personality"}) {
        if (startsWith(frame.function, name)) return true;
    }
    return false;
}

bool inCxxRuntime(const StackFrame& frame) {
    for (const char* module : {"libstdc++.so", "libgcc_s.so"}) {
        if (startsWith(frame.module, module)) return true;
    }
    if (frame.file.empty()) return hasRuntimeName(frame);
    // The standard library's templates, made in the program itself.
    return startsWith(frame.file, "/usr/include/") || startsWith(frame.file, "/usr/lib/gcc/");
}

std::string frameLine(const StackFrame& frame, std::size_t width) {
    std::string function;
    if (!frame.function.empty()) {
        function = framenames::readable(frame.function);
    } else {
        char address[32];
        std::snprintf(address, sizeof address, "0x%jx", static_cast<std::uintmax_t>(frame.address));
        function = address;
    }
    std::string place;
    if (!frame.file.empty()) {
        place = " at " + frame.file + ":" + std::to_string(frame.line);
    } else if (!frame.module.empty()) {
        place = " in " + frame.module;
    }
    const std::string indent = "  ";
    if (width > 0) {
        const std::size_t used = indent.size() + place.size();
        function = framenames::cutToFit(
            function, std::max(width > used ? width - used : 0, kShortestCutFunction));
    }
    return indent + function + place + "\n";
}

// The frames of the runtime that a stack begins with, collapsed into one
// line when some frame of the program's code follows them: with the
// library's own among and after them, as its handlers the runtime calls on
// its way to abort, and the checks that raised an error nobody caught.
std::size_t leadingRuntimeFrames(const std::vector<StackFrame>& frames, std::string& report) {
    std::size_t count = 0;  // up to the first frame of the program's code
    bool cLibrary = false, cxxRuntime = false, library = false;
    for (; count < frames.size(); ++count) {
        if (isRuntimeCode(frames[count])) {
            (inCLibrary(frames[count]) ? cLibrary : cxxRuntime) = true;
        } else if (count > 0 && isLibraryCode(frames[count])) {
            library = true;
        } else {
            break;
        }
    }
    if (count < 2 || count == frames.size()) return 0;
    std::vector<std::string> where;
    if (cxxRuntime) where.push_back("the C++ runtime");
    if (cLibrary) where.push_back("the C library");
    if (library) where.push_back("Nuvik");
    report += "  ... " + std::to_string(count) + " frames in " + where[0];
    for (std::size_t i = 1; i < where.size(); ++i)
        report += (i + 1 < where.size() ? ", " : " and ") + where[i];
    report += "\n";
    return count;
}

}  // namespace

const char* const kCrashedClosingLine = "\n\n[Program crashed -- Hit RETURN to exit] ";

const char* signalDescription(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "Segmentation fault (SIGSEGV)";
        case SIGBUS:
            return "Bus error (SIGBUS)";
        case SIGFPE:
            return "Arithmetic error (SIGFPE)";
        case SIGILL:
            return "Illegal instruction (SIGILL)";
        case SIGABRT:
            return "Aborted (SIGABRT)";
        default:
            return nullptr;
    }
}

std::string crashedLine(int signal) {
    const char* description = signalDescription(signal);
    return "Error: the program crashed: " +
           (description != nullptr ? std::string(description) : "Signal " + std::to_string(signal));
}

bool isRuntimeCode(const StackFrame& frame) {
    return inCLibrary(frame) || inCxxRuntime(frame);
}

// The folder of the library's modules as its sources were compiled, which
// the paths in its debug information begin with; or an installed copy's headers.
bool isLibraryCode(const StackFrame& frame) {
    static const std::string sources =
        std::filesystem::path(__FILE__).parent_path().parent_path().string() + "/";
    return startsWith(frame.file, sources) ||
           frame.file.find("/include/nuvik/") != std::string::npos;
}

std::vector<StackFrame> programFrames(std::vector<StackFrame> frames) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].function == "Main()") {
            frames.resize(i + 1);
            return frames;
        }
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].function != threadstart::kThreadEntryFunction) continue;
        // What std::thread runs on the way to the function it was given.
        while (i > 1 && isRuntimeCode(frames[i - 1]))
            --i;
        frames.resize(i);
        return frames;
    }
    // A thread started past the library's stand-in for pthread_create: its
    // start, the runtime's, is left out all the same.
    while (frames.size() > 1 && isRuntimeCode(frames.back()))
        frames.pop_back();
    return frames;
}

std::string frameLines(const std::vector<StackFrame>& frames, std::size_t width) {
    std::string report;
    for (std::size_t i = leadingRuntimeFrames(frames, report); i < frames.size();) {
        const std::string line = frameLine(frames[i], width);
        std::size_t same = i + 1;
        while (same < frames.size() && frameLine(frames[same], width) == line)
            ++same;
        report += line;
        if (same - i > 1) {
            report += "  ... the same frame " + std::to_string(same - i - 1) + " more times\n";
        }
        i = same;
    }
    return report;
}

std::string crashReport(int signal, const std::string& cause, const std::vector<StackFrame>& frames,
                        bool truncated, std::size_t width) {
    std::string report = crashedLine(signal) + "\n";
    if (!cause.empty()) report += "  (" + cause + ")\n";
    report += frameLines(frames, width);
    if (truncated) report += "  ... deeper frames not shown\n";
    return report;
}

std::string faultCause(int signal, int code, bool nearStackEnd) {
    if (signal == SIGFPE && code == FPE_INTDIV) return "integer division by zero";
    if (signal == SIGSEGV && nearStackEnd) {
        return "stack overflow: functions called each other too deeply, perhaps endlessly";
    }
    return "";
}

}  // namespace nuvik::crashreport
