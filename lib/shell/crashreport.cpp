// crashreport: signal names, the program's frames of a stack and the lines of
// a crash report, the runtime's frames above the program's collapsed.
#include "crashreport.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "framenames.h"
#include "strlib.h"       // startsWith
#include "threadstart.h"  // kThreadEntryFunction

namespace nuvik::crashreport {

namespace {

// A frame's function is cut no shorter than this to fit a line: its file
// and line, which are never cut, may take the rest.
constexpr std::size_t kShortestCutFunction = 24;
// The longest cycle of frames a recursion is folded by (a flood fill's
// four neighbours, with a helper between each).
constexpr std::size_t kLongestCycle = 8;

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

// The folder of the library's modules as its sources were compiled (the
// folder above this file's), which the paths in its debug information begin with.
constexpr std::string_view librarySources() {
    constexpr std::string_view thisFile = __FILE__;
    const std::size_t folderEnd = thisFile.rfind('/');
    const std::size_t modulesEnd = thisFile.rfind('/', folderEnd - 1);
    return modulesEnd == std::string_view::npos ? "/" : thisFile.substr(0, modulesEnd + 1);
}

// The library's sources, or an installed copy's headers.
bool isLibraryCode(const StackFrame& frame) {
    return startsWith(frame.file, std::string(librarySources())) ||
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

namespace {

struct Repetition {
    std::size_t period = 1;  // frames in the cycle
    std::size_t times = 1;   // how often it comes, one after the other
};

// The shortest cycle of lines that repeats from `at`, and how often.
Repetition repetitionAt(const std::vector<std::string>& lines, std::size_t at) {
    for (std::size_t period = 1; period <= kLongestCycle; ++period) {
        auto repeats = [&](std::size_t from) {
            if (from + period > lines.size()) return false;
            return std::equal(lines.begin() + at, lines.begin() + at + period,
                              lines.begin() + from);
        };
        std::size_t times = 1;
        while (repeats(at + times * period))
            ++times;
        if (times > 1) return {period, times};
    }
    return {};
}

// "lines 25 and 26 of flood.cpp"; "flood.cpp:25 and fill.cpp:9" across
// files; the functions' names without files.
std::string cycleDescription(const std::vector<StackFrame>& cycle) {
    auto file = [](const StackFrame& frame) {
        return std::filesystem::path(frame.file).filename().string();
    };
    bool oneFile = true;
    for (const StackFrame& frame : cycle) {
        if (frame.file.empty()) oneFile = false;
        if (file(frame) != file(cycle[0])) oneFile = false;
    }
    std::vector<StackFrame> ordered = cycle;
    // Lines of one file read best in their order in it.
    if (oneFile) {
        std::sort(ordered.begin(), ordered.end(),
                  [](const StackFrame& a, const StackFrame& b) { return a.line < b.line; });
    }
    std::string parts;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (i > 0) parts += i + 1 < ordered.size() ? ", " : " and ";
        const StackFrame& frame = ordered[i];
        if (oneFile) {
            parts += std::to_string(frame.line);
        } else if (!frame.file.empty()) {
            parts += file(frame) + ":" + std::to_string(frame.line);
        } else {
            parts += frame.function.empty() ? "?" : framenames::readable(frame.function);
        }
    }
    return oneFile ? "lines " + parts + " of " + file(cycle[0]) : parts;
}

std::string foldLine(const std::vector<StackFrame>& frames, std::size_t at,
                     const Repetition& repetition) {
    if (repetition.period == 1) {
        const std::size_t more = repetition.times - 1;
        return "  ... the same frame " + std::to_string(more) +
               (more == 1 ? " more time\n" : " more times\n");
    }
    const std::vector<StackFrame> cycle(
        frames.begin() + static_cast<std::ptrdiff_t>(at),
        frames.begin() + static_cast<std::ptrdiff_t>(at + repetition.period));
    return "  ... the cycle of " + cycleDescription(cycle) + ", " +
           std::to_string(repetition.times) + " times in all\n";
}

}  // namespace

namespace {

bool holdsProgramsOutermost(const std::vector<StackFrame>& frames) {
    return std::any_of(frames.begin(), frames.end(), [](const StackFrame& frame) {
        return frame.function == "Main()" || frame.function == threadstart::kThreadEntryFunction;
    });
}

}  // namespace

StackEnds programFrames(StackEnds stack) {
    if (stack.outermost.empty() || holdsProgramsOutermost(stack.innermost)) {
        stack.innermost = programFrames(std::move(stack.innermost));
        stack.outermost.clear();
        stack.between = 0;
    } else {
        stack.outermost = programFrames(std::move(stack.outermost));
    }
    return stack;
}

std::string frameLines(const std::vector<StackFrame>& frames, std::size_t width) {
    std::string report;
    const std::size_t first = leadingRuntimeFrames(frames, report);
    std::vector<std::string> lines;
    for (const StackFrame& frame : frames)
        lines.push_back(frameLine(frame, width));
    for (std::size_t i = first; i < frames.size();) {
        const Repetition repetition = repetitionAt(lines, i);
        for (std::size_t k = 0; k < repetition.period; ++k)
            report += lines[i + k];
        if (repetition.times > 1) report += foldLine(frames, i, repetition);
        i += repetition.period * repetition.times;
    }
    return report;
}

std::string stackLines(const StackEnds& stack, std::size_t width) {
    std::string report = frameLines(stack.innermost, width);
    if (stack.between > 0) {
        report += "  ... " + std::to_string(stack.between) + " more frames not shown\n";
    }
    return report + frameLines(stack.outermost, width);
}

std::string crashReport(int signal, const std::string& cause, const StackEnds& stack,
                        std::size_t width) {
    std::string report = crashedLine(signal) + "\n";
    if (!cause.empty()) report += "  (" + cause + ")\n";
    return report + stackLines(stack, width);
}

std::string faultCause(int signal, int code, bool nearStackEnd) {
    if (signal == SIGFPE && code == FPE_INTDIV) return "integer division by zero";
    if (signal == SIGSEGV && nearStackEnd) {
        return "stack overflow: functions called each other too deeply, perhaps endlessly";
    }
    return "";
}

}  // namespace nuvik::crashreport
