// mainwrapper: the application shell's entry, called by the process entry.
#pragma once

/**
 * Runs the program's `Main` and ends the process; never returns.
 *
 * In both modes `Main` runs on a program thread of its own while the calling
 * thread is the GUI thread. With the environment variable `NOCONSOLE` set (to
 * any value), `Main` runs under `mainWrapper` with the inherited standard
 * streams, so a program can catch its errors; an error or exception that
 * leaves `Main` ends the process with status 1 after its report on standard
 * error, a crash ends
 * it by its signal after a report on standard error, and its end with status
 * 0; the GUI thread makes the application and runs the event loop only once
 * the program first needs them. Otherwise the calling thread builds the
 * menus, moves to the folder that holds the executable, wires the standard
 * streams to the console window and runs the event loop; an uncaught error
 * is reported in the console with where it was raised, an uncaught
 * exception is named there, a crash of `Main`'s thread is reported
 * there with its stack, and quitting ends the process with 0 after a return,
 * 1 after an error or exception, 128 + n after signal n.
 */
[[noreturn]] void startupMain(int argc, char** argv);
