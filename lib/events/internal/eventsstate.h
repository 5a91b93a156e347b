// eventsstate: the events module's process-wide state in one place: the queue
// and its wake-up, the windows hooks, the last mouse record, the interval
// timer and the held keys.
#pragma once

#include "geventqueue.h"
#include "gkeystate.h"
#include "inputscript.h"
#include "queue.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace nuvik::events {

/// A semaphore whose count never exceeds 1: signals given while nobody waits
/// collapse into one wake-up, so a post between the waiter's test of the
/// queue and its wait is never lost.
class OneSignalSemaphore {
  public:
    void signal() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            signalled = true;
        }
        wakeUp.notify_one();
    }

    void wait() {
        std::unique_lock<std::mutex> lock(mutex);
        wakeUp.wait(lock, [this] { return signalled; });
        signalled = false;
    }

  private:
    std::mutex mutex;
    std::condition_variable wakeUp;
    bool signalled = false;
};

/// A key held in the graphics window and the code its press typed.
struct HeldKey {
    PhysicalKey physicalKey;
    int code;
};

/// A headless run's input script, taken by the program's threads under `lock`.
struct ScriptState {
    std::mutex lock;
    std::vector<inputscript::Step> steps;
    std::size_t next = 0;           ///< the first step not yet taken
    std::size_t eventsLeft = 0;     ///< mouse and key steps not yet taken
    std::size_t linesLeft = 0;      ///< lines not yet taken from the steps
    std::deque<std::string> typed;  ///< lines due, not yet read
};

/// Made on first use and never destroyed, as every module's state is: the
/// GUI thread may still post input and timer ticks while the program thread
/// runs the process's exit, and destroying a condition variable that has a
/// waiter blocks for ever.
struct EventsState {
    /// The timers' back end the shell set (timerbackend.cpp); null: none.
    std::atomic<TimerBackend*> timerBackend{nullptr};

    // The queue (geventqueue.cpp).
    Queue<GEvent> eventQueue;
    std::mutex eventQueueLock;
    OneSignalSemaphore eventQueueSema;
    bool waitingForQueue = false;  ///< guarded by eventQueueLock
    /// The most events queued since the queue last gave its storage back.
    int queuedPeak = 0;  ///< guarded by eventQueueLock

    /// The graphics window as the shell lets the queue see it: registered at
    /// start-up, read by the program thread's waits and the GUI thread's
    /// input. Null until then: no window, nothing to repaint.
    std::atomic<GWindow* (*)()> windowHook{nullptr};
    std::atomic<void (*)()> repaintWindow{nullptr};

    /// The last mouse record the handler posted; GUI thread only.
    GMouseEvent lastMouseEvent;

    /// The interval timer: started and stopped by the program thread, counted
    /// down on the GUI thread. timerLock keeps a replacement from overlapping
    /// a tick, so a stopped or replaced timer never posts and never eats the
    /// new timer's count.
    std::mutex timerLock;
    TimerId intervalTimer = 0;  ///< the running timer, 0 for none
    TimerId lastTimerId = 0;
    int timerCount = -1;
    /// At a pause scale of 0 the timer runs on the program's clock; its
    /// interval and next tick there. Guarded by timerLock.
    double clockInterval = 0;
    double clockDue = 0;

    // The held keys (gkeystate.cpp): a handful at most, so a list is all it takes.
    std::mutex heldKeysLock;
    std::vector<HeldKey> heldKeys;  ///< guarded by heldKeysLock

    /// The pointer's last position over the window (gpointer.cpp), -1 until
    /// it first comes in: written by the mouse handler, read on any thread.
    std::atomic<double> pointerX{-1};
    std::atomic<double> pointerY{-1};

    /// A headless run's input script (scriptedinput.cpp).
    ScriptState script;

    /// GUI thread only: the input back end has asked the window system to
    /// send no key releases for auto-repeat (qt/ginput-qt.cpp).
    bool detectableAutoRepeatAsked = false;
};

/// The events module's state.
EventsState& state();

/// Tests: empties the queue, stops the interval timer's count-down and lets
/// go of every held key and of the last mouse record. The hooks stay.
void resetState();

}  // namespace nuvik::events
