// timerbackend: the interval timer's back end, which the shell sets at start-up.
#pragma once

#include <cstdint>

namespace nuvik {

/// An interval timer's identity; every start makes a new one, 0 is none.
using TimerId = std::uint64_t;

/**
 * What fires interval timers: at each firing the back end calls the queue's
 * `timerTicked` on the GUI thread. Called from any thread, never waiting. The
 * null back end, until the shell sets the platform's, fires nothing.
 */
class TimerBackend {
  public:
    virtual ~TimerBackend() = default;

    /// Installs timer id in place of any other: first firing after
    /// milliseconds, then repeating.
    virtual void installTimer(TimerId id, double milliseconds) = 0;

    /// Removes timer id; does nothing when it is already gone.
    virtual void removeTimer(TimerId id) = 0;
};

/// The back end that fires no timer.
TimerBackend& nullTimerBackend();

/// The back end that loads the platform's (platformloading.h) when a timer
/// first starts and hands every call to it.
TimerBackend& onDemandTimerBackend();

/// Makes timers run on `backend`, which must outlive its use; nullptr
/// restores the null back end. Set before the program starts a timer.
void setTimerBackend(TimerBackend* backend);

}  // namespace nuvik
