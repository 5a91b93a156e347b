// geventqueue: what the event queue shares with the input and timer back ends.
// Portable: the back ends translate platform input and timer firings into
// these calls, and implement the timer hooks below.
#pragma once

#include "gevents.h"
#include "timerbackend.h"

#include <cstdint>

namespace nuvik {

/// The kinds of mouse input the handler turns into records.
enum class MouseKind {
    DOWN = 1,
    UP = 2,
    MOVED = 5,
    DRAGGED = 6,
};

/**
 * Turns one mouse input over the graphics window's content area, at x, y in
 * content coordinates, into a GMouseEvent for currentWindow and posts it;
 * a release that completes a click also posts MOUSE_CLICKED. The records
 * carry `modifiers`, the ModifierKeyMask bits held. GUI thread. Input
 * outside the content area must not be passed in.
 */
void mouseEventHandler(MouseKind kind, double x, double y, int modifiers = 0);

/**
 * Posts the key events of one key press (KEY_PRESSED, then KEY_TYPED when
 * the key types a character) or release (KEY_RELEASED) for currentWindow,
 * carrying the ModifierKeyMask bits held. GUI thread.
 */
void keyEventHandler(bool pressed, int key, bool typesCharacter, int modifiers = 0);

/// True when e, a release, completes a click begun by the last mouse record
/// the handler posted (never a click; the events state keeps it).
bool isClick(GMouseEvent& e);

/// Called by the timer back end on the GUI thread at each firing of timer id:
/// posts its tick, counts down and stops a used-up timer. A timer that has
/// been stopped or replaced posts nothing and is removed.
void timerTicked(TimerId id);

// The timer back end's, from any thread, never waiting (timerbackend.h).

/// Installs timer id in place of any other: first firing after milliseconds,
/// then repeating.
void installPlatformTimer(TimerId id, double milliseconds);
/// Removes timer id; does nothing when it is already gone.
void removePlatformTimer(TimerId id);

}  // namespace nuvik
