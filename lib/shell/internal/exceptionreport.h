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
 * ErrorException. No line end.
 */
std::string uncaughtExceptionLine();

/**
 * The whole report of the exception now being handled, for a catch block
 * that ends the program's `Main`: its line, then, for a `std::exception`
 * thrown on this thread, the program's frames where it was thrown (the
 * runtime's and the library's left out), as an error's report has them.
 * Every line ended.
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

/// For a catch block: the frames of the program where the exception being
/// handled was thrown, as uncaughtExceptionReport shows them; empty when
/// they were not noted.
std::string thrownFrameLines();

/// Whether a frame is the library's own rather than the program's: told by
/// its source file as crash reports tell it (crashreport::isLibraryCode);
/// a frame without one, by the names of the error functions and of the
/// library's namespace.
bool isLibraryFrame(const crashreport::StackFrame& frame);

/// The program's frames of the stack where an error was raised, innermost
/// first: the library's own are left out, and so are those below `Main` or
/// below a thread's start (crashreport::programFrames).
std::vector<crashreport::StackFrame> raisedFrames(std::vector<crashreport::StackFrame> frames);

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
 * terminate handler that writes the report of an ErrorException leaving a
 * thread (or a destructor during unwinding) on standard error before the
 * abort; other exceptions go to the handler installed before. Call once, at
 * start-up.
 */
void installErrorReports();

}  // namespace exceptionreport

}  // namespace nuvik
