// consolehandoff: what the program thread and the console's GUI thread tell
// each other about the standard streams, so that neither waits blind.
#pragma once

namespace nuvik {

/// Marks, for its lifetime, that the program is blocked in a read of its
/// standard input: lines the user sends meanwhile are meant for it.
class ReadWaiting {
  public:
    ReadWaiting();
    ~ReadWaiting();
    ReadWaiting(const ReadWaiting&) = delete;
    ReadWaiting& operator=(const ReadWaiting&) = delete;
};

/// True while a read of standard input is waiting for the user.
bool programIsReading();

/// Called by the console on the GUI thread each time it has read from one of
/// its pipes and shown the text.
void consoleTookText();

/// Waits until the pipe behind fd holds no bytes, the console having taken
/// them all, or 0.1 s has passed. Returns at once for anything but a pipe,
/// and on the GUI thread, which is the one that empties the pipes.
void waitUntilConsoleTook(int fd);

/// Writes the standard output stream's buffer and waits until the console
/// has taken it from outputFd, the output pipe, as waitUntilConsoleTook does.
void showPendingOutput(int outputFd);

}  // namespace nuvik
