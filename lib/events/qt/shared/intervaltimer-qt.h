// intervaltimer-qt: interval timers on Qt's event loop, for the shell to set.
#pragma once

#include "timerbackend.h"

namespace nuvik {

/// One QTimer on the GUI thread for the running timer.
TimerBackend& qtTimerBackend();

}  // namespace nuvik
