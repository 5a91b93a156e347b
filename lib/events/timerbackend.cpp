// timerbackend: the interval timers through the back end the shell set, and
// the null back end that stands in until then.
#include "timerbackend.h"

#include "eventsstate.h"
#include "geventqueue.h"
#include "foundationstate.h"
#include "guithread.h"

namespace nuvik {

namespace {

class NullTimerBackend final : public TimerBackend {
  public:
    void installTimer(TimerId, double) override {}
    void removeTimer(TimerId) override {}
};

TimerBackend& backend() {
    TimerBackend* chosen = events::state().timerBackend.load(std::memory_order_acquire);
    return chosen != nullptr ? *chosen : nullTimerBackend();
}

}  // namespace

TimerBackend& nullTimerBackend() {
    static auto& backend = *new NullTimerBackend;  // used until the process ends
    return backend;
}

void setTimerBackend(TimerBackend* chosen) {
    events::state().timerBackend.store(chosen, std::memory_order_release);
}

void installPlatformTimer(TimerId id, double milliseconds) {
    // Its firings would come from a GUI thread that cannot start yet: refused as it says.
    if (foundation::beforeMain()) ensureGuiApplication();
    backend().installTimer(id, milliseconds);
}

void removePlatformTimer(TimerId id) {
    backend().removeTimer(id);
}

}  // namespace nuvik
