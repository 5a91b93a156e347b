// crashhandler: catches the fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) and has the crash reported with the crashed thread's stack.
//
// A crash on a thread of the program's (the one that runs Main, or any it
// started), while a console can show it, is handed to the console's sink and
// the thread is parked for good, so the windows stay as they are. Any other
// crash (no console, the GUI thread or its helpers) is reported on the
// terminal's standard error, and then the signal's default action ends the
// process. When threads crash at once, one report is made whole and the
// other threads wait.
// Builds with AddressSanitizer or ThreadSanitizer keep their own handlers:
// there every function here does nothing but mark the program's thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace nuvik::crashhandler {

/// Installs the handlers, the calling thread's alternate signal stack and
/// the thread that writes reports. Call once, early, while standard error is
/// still the terminal's: reports that end the process go there. Where
/// standard output and error are one file, output then goes out line by line,
/// so that the C library's own messages cannot overtake a printed line.
void installCrashHandlers();

/// Without a console: a run ended by SIGTERM, SIGINT or SIGHUP (a time limit,
/// Ctrl+C) first writes what standard output still holds in its buffer, the
/// unfinished line too, then ends by the signal. Also in sanitizer builds.
void keepOutputWhenEnded();

/// For the thread that runs Main without a console (and the threads it
/// starts): the ending signals go to other threads, whose handler can wait
/// for this one to finish a write to standard output.
void leaveEndingSignalsToOtherThreads();

/// Marks the calling thread as the one that runs Main (the threads it starts
/// are then the program's too), and makes sure it has an alternate signal
/// stack, so a stack overflow can be reported too.
void programThreadStarts();

/// A crash report, resolved and ready: its text for lines of that many
/// columns (0 for no limit), each line a frame cut to fit.
using CrashReportText = std::function<std::string(std::size_t columns)>;

/// Where reports of crashes on the program's threads go while a console
/// shows the program: called on the reporting thread with the report and
/// the exit status the program should end with; it must not wait for the
/// crashed thread. Null sends them to the terminal again.
using ProgramCrashSink = void (*)(const CrashReportText& report, int exitStatus);
void setProgramCrashSink(ProgramCrashSink sink);

}  // namespace nuvik::crashhandler
