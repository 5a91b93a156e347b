// intervaltimer-web: the interval timer's back end in the browser, one of the
// page's interval timers per started timer, each reporting to timerTicked on
// the main thread.
#include <emscripten/em_asm.h>  // the page's timers, on the main thread

#include "geventqueue.h"
#include "guithread.h"
#include "intervaltimer-web.h"

using namespace nuvik;

namespace {

class WebTimerBackend final : public TimerBackend {
  public:
    void installTimer(TimerId id, double milliseconds) override {
        runOnGuiThread([id, milliseconds] {
            // clang-format off
            EM_ASM({ Module.nuvik.startTimer($0, $1); }, static_cast<double>(id), milliseconds);
            // clang-format on
        });
    }

    void removeTimer(TimerId id) override {
        runOnGuiThread([id] {
            // clang-format off
            EM_ASM({ Module.nuvik.stopTimer($0); }, static_cast<double>(id));
            // clang-format on
        });
    }
};

}  // namespace

TimerBackend& nuvik::webTimerBackend() {
    static auto& backend = *new WebTimerBackend;  // used until the process ends
    return backend;
}

/// Main thread: a firing of timer `id` (a whole number below 2 to the 53rd).
extern "C" void nuvik_web_timer_ticked(double id) {
    timerTicked(static_cast<TimerId>(id));
}
