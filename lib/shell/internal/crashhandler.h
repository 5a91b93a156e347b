// crashhandler: catches the fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) and has the crash reported with the crashed thread's stack.
//
// A crash on the thread that runs Main, while a console can show it, is
// handed to the console's sink and the thread is parked for good, so the
// windows stay as they are. Any other crash (no console, the GUI thread,
// a thread the program started) is reported on the terminal's standard
// error, and then the signal's default action ends the process.
// Builds with AddressSanitizer or ThreadSanitizer keep their own handlers:
// there every function here does nothing.
#pragma once

#include <string>

namespace nuvik::crashhandler {

/// Installs the handlers, the calling thread's alternate signal stack and
/// the thread that writes reports. Call once, early, while standard error is
/// still the terminal's: reports that end the process go there.
void installCrashHandlers();

/// Marks the calling thread as the one that runs Main, and gives it an
/// alternate signal stack, so a stack overflow can be reported too.
void programThreadStarts();

/// Where reports of crashes on Main's thread go while a console shows the
/// program: called on the reporting thread with the report's text and the
/// exit status the program should end with; it must not wait for the
/// crashed thread. Null sends them to the terminal again.
using ProgramCrashSink = void (*)(const std::string& report, int exitStatus);
void setProgramCrashSink(ProgramCrashSink sink);

}  // namespace nuvik::crashhandler
