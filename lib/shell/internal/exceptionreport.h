// exceptionreport: the reports of exceptions nobody caught: the line that
// names one, and for an error the frames of the program where it was raised.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "crashreport.h"

class ErrorException;

namespace nuvik {

/**
 * The line for the exception now being handled; call it inside a catch
 * block. "Error: uncaught exception " and the type's demangled name, then
 * ": " and what() for a std::exception; "Error: uncaught exception of type
 * int" for a type that is not a class; "Error: " and the message for an
 * ErrorException; "Error: the program ran out of memory: " and what it means
 * for a std::bad_alloc. No line end.
 */
std::string uncaughtExceptionLine();

/**
 * The whole report of the exception now being handled, for a terminate
 * handler that runs on the stack the exception was thrown from: its line,
 * then, for a `std::exception`, the program's frames where it was thrown (the
 * runtime's and the library's left out), down to `Main` on the thread that
 * runs it, as an error's report has them. Every line ended.
 */
std::string uncaughtExceptionReport();

/**
 * What a report written on standard error starts with, so that it starts a
 * line of its own even after part of a line (`cout << "The average is "`):
 * the console's start-own-line mark where there is a console, which the
 * console turns into a line end where its last line is open; without one, a
 * line end where both streams reach one file or terminal and the program's
 * last line there is open (outputLineOpenBeforeErrors), else nothing.
 */
std::string lineEndBeforeReport();

namespace exceptionreport {

/// For a terminate handler on the stack that threw the exception being
/// handled: the program's frames where it was thrown, as
/// uncaughtExceptionReport shows them; empty for an exception that is no
/// `std::exception`.
std::string thrownFrameLines();

/// How the program ends once the report of an exception that left `Main`
/// is written, on the thread that ran `Main`; it must not return.
using ProgramEnding = void (*)();

/// Sets how the program ends after an exception other than an error left
/// `Main`: by default (and after a null) exit(1); in the console the shell
/// prints its closing line and parks the thread, so the console stays.
void setUncaughtExceptionEnding(ProgramEnding ending);

/// Whether a frame is the library's own rather than the program's: told by
/// its source file as crash reports tell it (crashreport::isLibraryCode);
/// a frame without one, by the names of the error functions and of the
/// library's namespace.
bool isLibraryFrame(const crashreport::StackFrame& frame);

/// The program's frames of the stack where an error was raised, innermost
/// first: the library's own are left out, and so are those below `Main` or
/// below a thread's start (crashreport::programFrames).
std::vector<crashreport::StackFrame> raisedFrames(std::vector<crashreport::StackFrame> frames);

/// raisedFrames for a stack noted at both ends.
crashreport::StackEnds raisedFrames(crashreport::StackEnds stack);

/// The report of an error nobody caught: its line, its detail line when it
/// has one, then the frames where it was raised, resolved now, each cut to
/// `columns` as a crash report's are (0: never cut). Every line ended.
std::string uncaughtErrorReport(const ErrorException& ex, std::size_t columns);

/// Sets the width the reports of errors nobody caught are cut to: the
/// console's, which only its thread can measure, kept up to date there.
/// 0, the start, never cuts them: a file or a terminal keeps them whole.
void setReportColumns(std::size_t columns);

/**
 * Has mainWrapper report errors with uncaughtErrorReport, and installs a
 * terminate handler. An exception other than an error that leaves `Main`
 * reaches it with the frames that threw it still on the stack (mainWrapper
 * catches errors alone): it writes uncaughtExceptionReport on standard error
 * and ends the program as setUncaughtExceptionEnding says. An ErrorException
 * leaving another thread (or a destructor during unwinding) has its report
 * written before the abort; anything else goes to the handler installed
 * before. Call once, at start-up.
 */
void installErrorReports();

}  // namespace exceptionreport

}  // namespace nuvik
