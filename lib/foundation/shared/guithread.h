// guithread: hands work to the GUI thread, which owns every widget and timer.
//
// The program thread never waits for the GUI thread: it posts functions and
// returns. Code that runs on the GUI thread and waits (a painter that waits for an event)
// serves the GUI events instead of sleeping blind.
#pragma once

#include <functional>

namespace nuvik {

// Posts fn to the GUI thread's event loop and returns at once. Creates the
// application object first when none exists yet (no-console programs).
void runOnGuiThread(std::function<void()> fn);

// True on the thread that runs the GUI event loop.
bool isGuiThread();

// True once the application object exists.
bool hasGuiApplication();

// Makes sure the application object exists: asks the host for it when one
// waits (hostGuiOnDemand), else makes it on the calling thread if there is none.
void ensureGuiApplication();

// Makes the calling thread the GUI thread, but only once the GUI is needed:
// runs startProgram, then waits until another thread first needs the
// application object, makes it here, runs prepare (before the asking thread
// goes on) and then the event loop. Returns only if that loop ends. Programs
// that never show a window need no display.
void hostGuiOnDemand(const std::function<void()>& startProgram,
                     const std::function<void()>& prepare);

// Stops the GUI thread for good, waiting up to timeoutMs until it has
// stopped: at exit, before static destructors take Qt's state away under it.
// Does nothing on the GUI thread itself or without an application object.
void haltGuiThread(int timeoutMs);

// Sleeps for ms milliseconds; on the GUI thread, serves its events meanwhile.
void sleepMilliseconds(int ms);

}  // namespace nuvik
