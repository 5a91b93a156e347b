// intervaltimer-web: interval timers on the page's timers, for the shell to set.
#pragma once

#include "timerbackend.h"

namespace nuvik {

/// One of the page's interval timers per started timer.
TimerBackend& webTimerBackend();

}  // namespace nuvik
