// startup: the main wrapper that runs the program's Main with catchable errors.
#pragma once

/// The program's body, defined by each program.
int Main();

/// The program's body as a program may define it instead of `Main()`: it
/// gets the command line, as `main` would.
int Main(int argc, char** argv);

/**
 * Runs `Main` with errors turned into `ErrorException`.
 *
 * Sets `_errorsAreCatchable` first. Returns what `Main` returns, or 1 after
 * printing "Error: " and the message on the standard error stream when an
 * `ErrorException` leaves `Main`, followed by its detail in brackets on a
 * line of its own when it has one and, under the shell, by where the error
 * was raised. Other exceptions pass through.
 */
int mainWrapper();

namespace nuvik {

/// The bits of `_mainFlags`: what the shell does after `Main` returns.
enum MainFlag : int {
    /// Set together with MAIN_REPAINT by the process entry; nothing reads it.
    MAIN_ENTRY_MARK = 1,
    /// Repaint the graphics window once after `Main` returns.
    MAIN_REPAINT = 2,
    /// What the library's process entry stores: both bits, the value 3.
    MAIN_FLAGS_OF_ENTRY = MAIN_ENTRY_MARK | MAIN_REPAINT,
};

}  // namespace nuvik

/**
 * What the shell does after `Main` returns: `nuvik::MainFlag` bits, which the
 * process entry sets to `nuvik::MAIN_FLAGS_OF_ENTRY` (3). A plain integer,
 * so that a program's own entry may store 3 in it as well.
 */
extern int _mainFlags;
