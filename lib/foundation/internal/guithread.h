// guithread: hands work to the GUI thread, which owns every widget and timer.
//
// The program thread never waits for the GUI thread: it posts functions and
// returns. When the program itself runs on the GUI thread (no console), its
// waits serve the GUI events instead of sleeping blind.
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

// Makes the application object on the calling thread if there is none.
void ensureGuiApplication();

// Stops the GUI thread for good, waiting up to timeoutMs until it has
// stopped: at exit, before static destructors take Qt's state away under it.
// Does nothing on the GUI thread itself or without an application object.
void haltGuiThread(int timeoutMs);

// Sleeps for ms milliseconds; on the GUI thread, serves its events meanwhile.
void sleepMilliseconds(int ms);

}  // namespace nuvik
