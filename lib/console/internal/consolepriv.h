// consolepriv: the console's settings and the plumbing of the standard streams.
#pragma once

#include <array>
#include <cstdio>
#include <optional>
#include <string>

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
 * stderr/std::cerr through the error-write hook. Returns false, changing
 * nothing, when the pipes cannot be made.
 */
bool ConnectConsoleToStdio();

/// The shell's ends of the pipes: input write end, output and error read ends.
extern std::array<int, 3> gPipesToClose;

/// The bytes standard output holds in its buffer, taken out of it; empty
/// when another thread is writing to it. For a thread that can write no more.
std::string takeUnflushedOutput();

/// Stops the console reading the pipes and closes the shell's ends.
void closeConsolePipes();

/**
 * A stream that reads descriptor fd through the read hook: before each
 * blocking read it drops up to 1024 bytes that are already waiting, brings
 * the console forward with the focus and runs the before-read hook (the
 * shell's repaint of the graphics window). Closing the stream closes fd.
 */
FILE* openHookedInput(int fd);

/// Installs what the read hook runs just before it blocks; nothing until then.
void setBeforeReadHook(void (*hook)());

/// A stream that writes descriptor fd through the error-write hook, which
/// holds each write 0.1 s before and after it. Closing the stream closes fd.
FILE* openHookedErrorOutput(int fd);

/// The first line of the console font file, "$HOME/.consoleFont"; nothing
/// when the file is missing, unreadable or empty.
std::optional<std::string> readConsoleFontFile(const std::string& homeDirectory);

/// The current user's home directory: $HOME, else the password database.
std::string userHomeDirectory();

/// Applies the console font file, when there is one, through setConsoleFont.
void applyConsoleFontFile();
