// mainwrapperpriv: the shell's steps, shared by its portable logic and its Qt back end.
#pragma once

#include <optional>
#include <string>

/// Console-mode set-up and event loop (Qt back end). Returns only if the
/// event loop ends without quitting the process.
void CustomApplicationMain(int argc, char** argv);

/// Makes the folder that holds the executable the working directory; leaves
/// it unchanged when that folder cannot be found.
void ChdirToAppDirectory();

/// The first line of the console font file, "$HOME/.consoleFont"; nothing
/// when the file is missing, unreadable or empty.
std::optional<std::string> readConsoleFontFile(const std::string& homeDirectory);

/// The current user's home directory: $HOME, else the password database.
std::string userHomeDirectory();

/// Applies the console font file, when there is one, through setConsoleFont.
void applyConsoleFontFile();

/// Called on the GUI thread once its event loop runs: starts the program thread.
void applicationDidFinishLaunching();

/// The program thread: Main under the wrapper, the final repaint, the
/// closing line, and the console told that the program has finished.
void studentMain();

/// First step of quitting, on the GUI thread: sets gAppTerminating, then
/// closes the shell's ends of the console pipes.
void applicationWillTerminate();
