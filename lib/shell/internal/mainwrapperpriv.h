// mainwrapperpriv: the shell's steps, shared by its portable logic and its Qt back end.
#pragma once

namespace nuvik {

/// Console-mode set-up and event loop (Qt back end), `startProgram` run on
/// the GUI thread once the loop runs; the process ends in it.
void customApplicationMain(int argc, char** argv, void (*startProgram)());

/// Makes the folder that holds the executable the working directory; leaves
/// it unchanged when that folder cannot be found.
void chdirToAppDirectory();

/// Without the console: Main on a program thread with the terminal's
/// streams, the calling thread hosting the GUI once the program needs it.
void runWithoutConsole();

/// Starts the one program thread, running body.
void startProgramThread(void (*body)());

/// The program thread without the console: Main under the wrapper, then exit(0).
void programWithoutConsole();

/// GUI thread (Qt back end): paints once and makes the windows' icon, so that
/// Qt's painting and image-loading state exists before the program can end the
/// process; made later, exit() would destroy it while the GUI thread still uses it.
void warmUpPainting();

/// GUI thread (Qt back end): when the display's connection breaks, ends the
/// process at once with status 1, before Qt's own exit(1) would run exit's
/// handlers and destructors under the still running program thread.
void endWhenTheDisplayBreaks();

/// Ends the process at once with `status`, from any thread: the console's
/// pipes closed, the terminal's streams flushed when there is no console.
[[noreturn]] void endProcessNow(int status);

/// Called on the GUI thread once its event loop runs: starts the program thread.
void applicationDidFinishLaunching();

/// The program thread: Main under the wrapper, the final repaint, the
/// closing line, and the console told that the program has finished.
void studentMain();

/// First step of quitting, on the GUI thread: sets the termination flag, then
/// closes the shell's ends of the console pipes.
void applicationWillTerminate();

}  // namespace nuvik
