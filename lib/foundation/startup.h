// startup: the main wrapper that runs the program's Main with catchable errors.
#pragma once

/// The program's body, defined by each program.
int Main();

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

/**
 * What the shell does after `Main` returns, set by the process entry to 3.
 * Bit value 2: repaint the graphics window once. Bit value 1: unused.
 */
extern int _mainFlags;
