// intervaltimer-web: the interval timer's back end in the browser, one of the
// page's interval timers per started timer, each reporting to timerTicked on
// the main thread.
#include <emscripten/em_asm.h>  // the page's timers, on the main thread

#include "geventqueue.h"
#include "guithread.h"

using namespace nuvik;

void nuvik::installPlatformTimer(TimerId id, double milliseconds) {
    runOnGuiThread([id, milliseconds] {
        // clang-format off
        EM_ASM({ Module.nuvik.startTimer($0, $1); }, static_cast<double>(id), milliseconds);
        // clang-format on
    });
}

void nuvik::removePlatformTimer(TimerId id) {
    runOnGuiThread([id] {
        // clang-format off
        EM_ASM({ Module.nuvik.stopTimer($0); }, static_cast<double>(id));
        // clang-format on
    });
}

/// Main thread: a firing of timer `id` (a whole number below 2 to the 53rd).
extern "C" void nuvik_web_timer_ticked(double id) {
    timerTicked(static_cast<TimerId>(id));
}
