// foundationstate: the foundation module's state and the test for a program's
// static initialisation.
#include "foundationstate.h"

// Defined by the library's process entry (lib/main), absent in programs with
// an entry of their own.
extern "C" [[gnu::weak]] const bool nuvikProcessEntry;

namespace nuvik::foundation {

FoundationState& state() {
    static FoundationState& s = *new FoundationState;
    return s;
}

bool beforeMain() {
    return &nuvikProcessEntry != nullptr && !state().mainEntered;
}

}  // namespace nuvik::foundation
