// consoleview: what the portable console logic asks of the console window's back end.
//
// Every function may be called from any thread: work on the window is handed
// to the GUI thread without waiting. Without a console window (no-console
// mode) they do nothing.
#pragma once

#include <string>

namespace nuvik::consoleview {

/// True once the console window exists.
bool exists();

/// Hands the shell's pipe ends to the console: typed lines are written to
/// inputWrite; output text is read from outputRead, error text from
/// errorRead and, as records in their places among the output, from
/// recordRead.
void attachPipes(int inputWrite, int outputRead, int errorRead, int recordRead);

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

/// The program has finished: after the output already written (standard
/// output flushed first), the console shows `closingLine` and Return quits;
/// the window comes to the front. One step on the GUI thread, so a Return
/// pressed once the closing line shows always quits.
void programCompleted(const std::string& closingLine);

/// A byte that a report written on standard error starts with: the console
/// shows it as a line end when its last line is open (the program printed
/// part of a line, such as "The average is "), and as nothing otherwise, so
/// that the report starts a line of its own. Decided where the text is shown,
/// so it holds whatever the threads' timing.
constexpr char kStartOwnLine = '\x02';

}  // namespace nuvik::consoleview

namespace nuvik {

/**
 * The console window's back end, behind the functions above, which it does
 * as they say. The shell sets the platform's at start-up; until then, and in
 * no-console mode, the null back end stands in: there is no window, and
 * every request does nothing.
 */
class ConsoleViewBackend {
  public:
    virtual ~ConsoleViewBackend() = default;
    virtual bool exists() = 0;
    virtual void attachPipes(int inputWrite, int outputRead, int errorRead, int recordRead) = 0;
    virtual void detachPipes() = 0;
    virtual void setProps(int pointSize, int width, int height) = 0;
    virtual void setFrame(int x, int y, int width, int height) = 0;
    virtual void bringToFront(bool focus) = 0;
    virtual void programCompleted(const std::string& closingLine) = 0;
};

/// The back end without a console window.
ConsoleViewBackend& nullConsoleViewBackend();

/// The back end for a platform loaded on first use (platformloading.h):
/// until it is loaded there is no console window and requests do nothing;
/// then they go to its console.
ConsoleViewBackend& onDemandConsoleViewBackend();

/// Makes the console's requests go to `backend`, which must outlive its use;
/// nullptr restores the null back end. Set before the console starts.
void setConsoleViewBackend(ConsoleViewBackend* backend);

}  // namespace nuvik
