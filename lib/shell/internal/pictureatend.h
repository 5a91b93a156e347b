// pictureatend: NUVIK_SAVE_AT_EXIT, the window's contents saved to a file
// once as the program ends: by returning, exit(), an error or exception, a
// crash, or an ending signal (SIGTERM, SIGINT, SIGHUP).
#pragma once

namespace nuvik::pictureatend {

/// At start-up, before the program thread: reads the setting and, when it
/// is set, starts the thread that saves for the signal handlers.
void prepare();

/// The program has ended: saves the window, the first time only. Not for a
/// signal handler.
void saveNow();

/**
 * For a signal handler (a crash, an ending signal): has the saving thread
 * save the window, the first time only, and waits for it a few seconds at
 * most. Async-signal-safe; does nothing without the setting, and on the
 * saving thread itself.
 */
void saveFromSignalHandler();

/// The Qt back end's (ShellPlatform::loadImageWritersAhead): makes the state that writing an image
/// file needs now, so that it is still there when exit's handlers save the window: made later, it
/// would be destroyed before them.
void loadImageWritersAhead();

}  // namespace nuvik::pictureatend
