// platformchoice: the display platform a run starts on, and one line in place
// of the platform's own abort when it cannot start.
#pragma once

namespace nuvik::platformchoice {

/**
 * Before any thread starts: when NUVIK_HEADLESS asks for it and no display
 * is reachable, makes the run headless (Qt's offscreen platform, sounds
 * silent unless a sink is set) and returns true. Portable: the platform then
 * draws with the project's fonts only (ShellPlatform::useProjectFontsOnly).
 */
bool chooseHeadlessRun();

/**
 * Before the application object is made: a display that cannot be opened or
 * a platform plugin that is missing ends the process with one line on
 * standard error and status 1, instead of the platform's messages and abort.
 */
void reportStartFailuresInOneLine();

/// GUI thread, once the application object exists: start-up is over; the
/// platform's messages held back meanwhile are passed on.
void platformStarted();

}  // namespace nuvik::platformchoice
