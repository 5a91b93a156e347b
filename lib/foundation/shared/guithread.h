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

/**
 * The GUI thread's back end, behind the functions above, which it does as
 * they say. The shell sets the platform's at start-up; until then, and in a
 * program without the shell, the null back end stands in: there is no GUI
 * thread, work handed to it runs at once on the caller's thread, and sleeps
 * are plain sleeps.
 */
class GuiThreadBackend {
  public:
    virtual ~GuiThreadBackend() = default;
    virtual void runOnGuiThread(std::function<void()> fn) = 0;
    virtual bool isGuiThread() = 0;
    virtual bool hasGuiApplication() = 0;
    virtual void ensureGuiApplication() = 0;
    virtual void hostGuiOnDemand(const std::function<void()>& startProgram,
                                 const std::function<void()>& prepare) = 0;
    virtual void haltGuiThread(int timeoutMs) = 0;
    virtual void sleepMilliseconds(int ms) = 0;
};

/// The back end without a GUI thread.
GuiThreadBackend& nullGuiThreadBackend();

/**
 * The back end that loads the platform's (platformloading.h) when the GUI
 * is first needed: handing work to the GUI thread, or making the
 * application object. Until then there is no GUI thread, sleeps are plain,
 * and a host waits for the first need as the platform's host does.
 */
GuiThreadBackend& onDemandGuiThreadBackend();

/// Makes the hand-off go through `backend`, which must outlive its use;
/// nullptr restores the null back end. Set once, before the program thread starts.
void setGuiThreadBackend(GuiThreadBackend* backend);

}  // namespace nuvik
