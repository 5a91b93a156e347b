// input-web: the page's mouse and key input on the window's canvas, which the
// page's script passes in on the main thread, as calls of the portable handlers.
#include "geventqueue.h"
#include "gkeystate.h"

using namespace nuvik;

/// A press (1), release (2), move (5) or drag (6) at the canvas pixel x, y,
/// which lies inside it, with the ModifierKeyMask bits held.
extern "C" void nuvik_web_mouse(int kind, int x, int y, int modifiers) {
    switch (kind) {
        case 1:
            mouseEventHandler(MouseKind::DOWN, x, y, modifiers);
            break;
        case 2:
            mouseEventHandler(MouseKind::UP, x, y, modifiers);
            break;
        case 5:
            mouseEventHandler(MouseKind::MOVED, x, y, modifiers);
            break;
        case 6:
            mouseEventHandler(MouseKind::DRAGGED, x, y, modifiers);
            break;
        default:
            break;
    }
}

/**
 * A key press or release while the canvas has the focus: `key` is the key
 * table's code (a special key's, or the Latin-1 character it types, or 0),
 * `physicalKey` tells the keys on the keyboard apart whatever they type, and
 * `autoRepeat` marks the presses the browser repeats.
 */
extern "C" void nuvik_web_key(int pressed, int key, int typesCharacter, unsigned physicalKey,
                              int autoRepeat, int modifiers) {
    if (pressed) {
        keyWentDown(physicalKey, key);
    } else if (int pressedCode = keyWentUp(physicalKey, autoRepeat != 0); pressedCode >= 0) {
        key = pressedCode;  // the release reports what its press typed
    }
    keyEventHandler(pressed != 0, key, typesCharacter != 0, modifiers);
}

/// The canvas lost the focus: its keys' releases go elsewhere.
extern "C" void nuvik_web_focus_lost() {
    allKeysWentUp();
}
