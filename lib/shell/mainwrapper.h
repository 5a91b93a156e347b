// mainwrapper: the application shell's entry, called by the process entry.
#pragma once

/**
 * Runs the program's `Main` and ends the process; never returns.
 *
 * With the environment variable `NOCONSOLE` set (to any value), `Main` runs
 * directly on the calling thread with the inherited standard streams, and
 * errors end the process with status 1. Otherwise the calling thread becomes
 * the GUI thread: it builds the menus, moves to the folder that holds the
 * executable, wires the standard streams to the console window and runs the
 * event loop, while `Main` runs on a program thread of its own.
 */
[[noreturn]] void startupMain(int argc, char** argv);
