// timerbackend: the interval timers through the back end the shell set, and
// the null back end that stands in until then.
#include "timerbackend.h"

#include "eventsstate.h"
#include "geventqueue.h"
#include "foundationstate.h"
#include "guithread.h"
#include "platformloading.h"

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

// Starting a timer loads the platform, whose back end then stands in the seam.
class OnDemandTimerBackend final : public TimerBackend {
  public:
    void installTimer(TimerId id, double milliseconds) override {
        loadPlatform();
        backend().installTimer(id, milliseconds);
    }
    void removeTimer(TimerId id) override {
        if (platformLoaded()) backend().removeTimer(id);
    }
};

}  // namespace

TimerBackend& onDemandTimerBackend() {
    static auto& backend = *new OnDemandTimerBackend;  // used until the process ends
    return backend;
}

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
