// gkeystate: the keys held in the graphics window, written by the input back
// end on the GUI thread and read by isKeyDown on any thread.
#include "gkeystate.h"

#include "error.h"
#include "eventsstate.h"
#include "gevents.h"
#include "scriptedsteps.h"
#include "strlib.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

using nuvik::events::HeldKey;
using nuvik::events::state;

// Takes no lock itself: callers hold heldKeysLock until they are done with the iterator, which a
// push_back or erase could invalidate.
std::vector<HeldKey>::iterator findPhysical(nuvik::PhysicalKey physicalKey) {
    return std::find_if(state().heldKeys.begin(), state().heldKeys.end(),
                        [&](const HeldKey& held) { return held.physicalKey == physicalKey; });
}

}  // namespace

namespace nuvik {

void keyWentDown(PhysicalKey physicalKey, int key) {
    std::lock_guard<std::mutex> lock(state().heldKeysLock);
    auto held = findPhysical(physicalKey);
    if (held != state().heldKeys.end()) {
        // With 'a' held as 97, a repeat under Shift rewrites the entry to 65, so isKeyDown(97)
        // turns false.
        held->code = key;
    } else {
        state().heldKeys.push_back({physicalKey, key});
    }
}

int keyWentUp(PhysicalKey physicalKey, bool autoRepeat) {
    std::lock_guard<std::mutex> lock(state().heldKeysLock);
    auto held = findPhysical(physicalKey);
    if (held == state().heldKeys.end()) return -1;
    // Copied first, as erase invalidates held.
    int code = held->code;
    if (!autoRepeat) state().heldKeys.erase(held);
    return code;
}

void allKeysWentUp() {
    std::lock_guard<std::mutex> lock(state().heldKeysLock);
    // A release arriving after this finds no entry, so keyWentUp returns -1.
    state().heldKeys.clear();
}

}  // namespace nuvik

bool isKeyDown(int key) {
    if (key < 0 || key > F15_KEY) {
        error(
            "isKeyDown: Key code must be a character code from 0 to 255 or a special key code "
            "from 256 to 286 (" +
            integerToString(key) + ")");
    }
    // Such keys do sit in the list with code 0, which the search below would match.
    if (key == 0) return false;  // the code of keys that have none
    // Precedes the lock: a key step reaching keyWentDown on this thread would lock the same
    // non-recursive mutex.
    nuvik::scriptedinput::takeDueSteps();
    std::lock_guard<std::mutex> lock(state().heldKeysLock);
    // Compares codes, so with two physical keys typing 49, releasing one still leaves true.
    return std::any_of(state().heldKeys.begin(), state().heldKeys.end(),
                       [&](const HeldKey& held) { return held.code == key; });
}
