// consolepriv: the console's settings and the plumbing of the standard streams.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace nuvik {

/// The console's three settings: font size and content size, in pixels.
struct ConsoleSettings {
    int pointSize;
    int pixelWidth;
    int pixelHeight;
};

/// The settings now in effect (initially 18, 600 and 300).
ConsoleSettings consoleSettings();

/// The content size for the given settings; the point size is not used.
struct ConsoleContentSize {
    float width;
    float height;
};
ConsoleContentSize getContentSize(int pointSize, int pixelWidth, int pixelHeight);

/// Applies all three settings to the console window, when there is one.
void mmSetConsoleProps(int pointSize, int pixelWidth, int pixelHeight);

/**
 * Replaces the standard descriptors with three pipes whose other ends go to
 * the console window, and routes stdin/std::cin through the read hook and
 * stderr/std::cerr through the error-write hook, whose records go to the
 * console through a fourth pipe. Returns false, changing nothing, when the
 * pipes cannot be made.
 */
bool ConnectConsoleToStdio();

/// The shell's ends of the pipes: input write end, output, error and error
/// record read ends.
extern std::array<int, 4> gPipesToClose;

/// The bytes standard output holds in its buffer, taken out of it; empty
/// when another thread is writing to it. For a thread that can write no more.
std::string takeUnflushedOutput();

/// Writes the bytes standard output holds in its buffer to fd and drops
/// them, as takeUnflushedOutput takes them, without allocating; not for a
/// signal handler (it takes the stream's lock).
void writeUnflushedOutput(int fd);

/// Whether standard output and standard error reach one file or terminal
/// (a run with 2>&1) and the last byte written there, or still in standard
/// output's buffer, ends no line: a report written to standard error now
/// would continue a line of the program's. Known from the buffer, and for a
/// regular file from its last byte; false for a pipe whose line was flushed.
bool outputLineOpenBeforeErrors();

/// Stops the console reading the pipes and closes the shell's ends.
void closeConsolePipes();

/// The byte the console sends for Ctrl+D on an empty line: the read that
/// meets it ends with end of file, once. UTF-8 text never holds it.
constexpr char kEndOfInputByte = '\xFF';

/**
 * Moves up to n bytes from the front of unread to buf, stopping before an
 * end-of-input byte; returns their count. When unread starts with that byte,
 * takes the byte alone and returns 0, an end of file.
 */
std::size_t takeUntilEndOfInput(std::string& unread, char* buf, std::size_t n);

/**
 * A stream that reads descriptor fd through the read hook: before each
 * blocking read it marks the program as waiting for input (nuvik::ReadWaiting),
 * writes pending standard output, brings the console forward with the focus
 * and runs the before-read hook (the shell's repaint of the graphics
 * window). An end-of-input byte ends one read with
 * end of file. Closing the stream closes fd.
 */
FILE* openHookedInput(int fd);

/// Installs what the read hook runs just before it blocks; nothing until then.
void setBeforeReadHook(void (*hook)());

/**
 * A stream that writes through the error-write hook: it writes the standard
 * output buffer into its pipe, then the error bytes as records into the
 * record pipe fd, each carrying its place among the bytes written into the
 * output pipe behind outputFd (nuvik::writeErrorRecords). Once errorFd, when
 * given, no longer refers to the file it referred to here (the program has
 * pointed its error descriptor elsewhere), the bytes go plainly to errorFd.
 * Closing the stream closes fd.
 */
FILE* openHookedErrorOutput(int fd, int outputFd, int errorFd = -1);

/// The first line of the console font file, "$HOME/.consoleFont", read no
/// further than a few hundred bytes; nothing when the file is missing,
/// unreadable or empty. Anything but a regular file (a FIFO, a folder) is
/// left unopened with a warning on the standard error stream.
std::optional<std::string> readConsoleFontFile(const std::string& homeDirectory);

/// The current user's home directory: $HOME, else the password database.
std::string userHomeDirectory();

/// Applies the console font file, when there is one, through setConsoleFont.
void applyConsoleFontFile();

}  // namespace nuvik
