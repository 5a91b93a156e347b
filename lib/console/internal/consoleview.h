// consoleview: what the portable console logic asks of the console window's back end.
//
// Every function may be called from any thread: work on the window is handed
// to the GUI thread without waiting. Without a console window (no-console
// mode) they do nothing.
#pragma once

namespace nuvik::consoleview {

/// True once the console window exists.
bool exists();

/// Hands the shell's pipe ends to the console: typed lines are written to
/// inputWrite, and output and error text is read from outputRead, errorRead.
void attachPipes(int inputWrite, int outputRead, int errorRead);

/// Stops reading the pipes, so they can be closed.
void detachPipes();

/// Sets the console font to the fixed-pitch font at pointSize pixels and the
/// content area to width by height, keeping the window's top edge.
void setProps(int pointSize, int width, int height);

/// Places the window's frame at x, y (origin at the screen's lower left),
/// width by height.
void setFrame(int x, int y, int width, int height);

/// Shows the window in front; with focus, it also gets the keyboard.
void bringToFront(bool focus);

/// The program has finished: Return now quits; the window comes to the front.
void programCompleted();

/// True when the console's last line holds text after its last line end, as
/// after `std::cout << "The average is "`: a report written now would
/// continue that line. False without a console.
bool lastLineIsOpen();

}  // namespace nuvik::consoleview
