// windowatend: the window's contents saved as a run ends, however it ends.
#pragma once

#include <string>

namespace nuvik {

/**
 * Writes what the window's buffer holds to `path` (PNG, or the format its
 * suffix names), when a window has been made; returns what went wrong, or
 * empty (also when there is no window). Waits at most `lockWaitMs` for a
 * drawing that holds the buffer's lock (a crashed or stopped program thread
 * may hold it for good), then reads the buffer as it is. Never reports
 * through error(). Not for a signal handler.
 */
std::string saveWindowAtEnd(const std::string& path, int lockWaitMs);

}  // namespace nuvik
