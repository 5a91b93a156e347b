// gkeystate: which keys are held in the graphics window, as isKeyDown reports
// them. Portable: the input back end reports each press, release and loss of
// focus here before the key's events are posted.
#pragma once

#include <cstdint>

namespace nuvik {

/// A key on the keyboard, whatever it types: the back end's scan code or
/// another number that tells the keys apart.
using PhysicalKey = std::uint32_t;

/**
 * GUI thread: `physicalKey` went down typing code `key`. A repeated press
 * may type another code than the first (Shift pressed meanwhile): the key
 * then holds the new code alone. Code 0 (a key that types nothing and has no
 * code of its own, such as Shift) is held by no key.
 */
void keyWentDown(PhysicalKey physicalKey, int key);

/**
 * GUI thread: `physicalKey` was released; returns the code its press typed,
 * or -1 when it was not held. A repeated release (`autoRepeat`), which a
 * press follows at once, leaves the key held.
 */
int keyWentUp(PhysicalKey physicalKey, bool autoRepeat);

/// GUI thread: the graphics window lost the keyboard focus, so no key is held.
void allKeysWentUp();

}  // namespace nuvik
