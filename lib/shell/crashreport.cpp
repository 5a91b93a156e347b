// crashreport: signal names, the program's frames of a stack and the lines of
// a crash report.
#include "crashreport.h"

#include <csignal>
#include <cstdio>

namespace nuvik::crashreport {

namespace {

std::string frameLine(const StackFrame& frame) {
    std::string line = "  ";
    if (!frame.function.empty()) {
        line += frame.function;
    } else {
        char address[32];
        std::snprintf(address, sizeof address, "0x%jx", static_cast<std::uintmax_t>(frame.address));
        line += address;
    }
    if (!frame.file.empty()) {
        line += " at " + frame.file + ":" + std::to_string(frame.line);
    } else if (!frame.module.empty()) {
        line += " in " + frame.module;
    }
    return line + "\n";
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

std::vector<StackFrame> programFrames(std::vector<StackFrame> frames) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].function == "Main()") {
            frames.resize(i + 1);
            break;
        }
    }
    return frames;
}

std::string frameLines(const std::vector<StackFrame>& frames) {
    std::string report;
    for (std::size_t i = 0; i < frames.size();) {
        const std::string line = frameLine(frames[i]);
        std::size_t same = i + 1;
        while (same < frames.size() && frameLine(frames[same]) == line)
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
                        bool truncated) {
    std::string report = crashedLine(signal) + "\n";
    if (!cause.empty()) report += "  (" + cause + ")\n";
    report += frameLines(frames);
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
