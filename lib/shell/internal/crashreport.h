// crashreport: the text of a crash report: signal names, the frames that
// belong to the program, one line per frame. Portable, no signal handling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nuvik::crashreport {

/// One frame of a resolved stack.
struct StackFrame {
    std::string function;  ///< demangled name; empty when unknown
    std::string file;      ///< source file; empty without debug information
    int line = 0;
    std::string module;  ///< file name of the executable or library, without folders
    std::uintptr_t address = 0;
};

/// The signal in words and its symbol, "Segmentation fault (SIGSEGV)", for
/// the five fatal signals; null for others. A static text: safe in a signal handler.
const char* signalDescription(int signal);

/// "Error: the program crashed: " and the signal's description ("Signal N"
/// for one without a name).
std::string crashedLine(int signal);

/// The closing line after a crash, in place of the one after a normal end.
extern const char* const kCrashedClosingLine;

/// True for a frame of the C library or the C++ runtime: their modules, the
/// standard library's templates made in the program from its headers, and,
/// without a source file, the runtime's functions linked into the program
/// (by -static-libstdc++), told by their names.
bool isRuntimeCode(const StackFrame& frame);

/// True for a frame of Nuvik's own code, told by its source file: in the
/// library's source folder as it was compiled, or in an installed copy's
/// headers (".../include/nuvik/", the collections' template bodies).
bool isLibraryCode(const StackFrame& frame);

/// The frames, innermost first, up to and including the one of `Main`: the
/// shell's and the C runtime's frames below it are left out. On a thread the
/// program started, the frames from the function it was started with
/// inwards: those of the thread's start, std::thread's included, are left
/// out. All of them when neither is among them (the GUI thread, a thread
/// started past the library), but for the runtime's outermost ones.
std::vector<StackFrame> programFrames(std::vector<StackFrame> frames);

/**
 * One line per frame, "  function at file:line\n", a run of equal frames
 * (endless recursion) shown once with its count, a cycle of up to 8 frames
 * repeated (a recursion through two call sites) shown once with a line
 * saying which ("  ... the cycle of lines 25 and 26 of flood.cpp, 128 times
 * in all"), and the runtime's frames
 * above the first of other code as one line ("  ... 10 frames in the C++
 * runtime and the C library"), with the library's own between them. Functions' names leave out the
 * standard library's default template arguments; with a width, a line longer than it has its
 * function cut short, never its file and line. Shared by every report that shows a stack.
 */
std::string frameLines(const std::vector<StackFrame>& frames, std::size_t width = 0);

/// A stack noted at both ends: its innermost frames, and of a stack deeper
/// than they are, its outermost ones and how many lay between, not noted.
struct StackEnds {
    std::vector<StackFrame> innermost;
    std::size_t between = 0;
    std::vector<StackFrame> outermost;  ///< innermost first; empty for a stack noted whole
};

/// programFrames for a stack noted at both ends: cut where the part that
/// holds `Main` (or the thread's start) has it; when that is the innermost
/// part, the outermost is dropped with it.
StackEnds programFrames(StackEnds stack);

/// The lines of a stack noted at both ends: frameLines of its innermost
/// frames, "  ... N more frames not shown" when frames lay between, then
/// frameLines of its outermost ones (which reach `Main`).
std::string stackLines(const StackEnds& stack, std::size_t width = 0);

/// The whole report: the crashed line, the cause in brackets when one is
/// known ("integer division by zero"), then the stack's lines (stackLines).
/// Ends with a line end. With a width, frames are cut to it as frameLines does.
std::string crashReport(int signal, const std::string& cause, const StackEnds& stack,
                        std::size_t width = 0);

/// The cause of a fault, when the signal's code or place tells it: integer
/// division by zero, or a fault just past the end of the crashed thread's
/// stack (a stack overflow). Empty otherwise.
std::string faultCause(int signal, int code, bool nearStackEnd);

}  // namespace nuvik::crashreport
