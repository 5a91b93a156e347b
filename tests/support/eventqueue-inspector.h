// eventqueue-inspector: what the tests read of the event queue's input state.
#pragma once

#include "eventsstate.h"

namespace nuvik {

/// The last mouse record the handler posted (never a click).
inline GMouseEvent lastMouseEventForTesting() {
    return events::state().lastMouseEvent;
}

}  // namespace nuvik
