// gevents: event records (mouse, key, action, window, timer) and the event
// functions programs use to wait for them, poll for them and run timers.
#pragma once

// The library's headers are C++20; a program compiled for an older standard
// is told so before it meets the first construct that needs it.
#if __cplusplus < 202002L
#error "Nuvik needs C++20 or later: compile with -std=c++20 (or -std=c++23)"
#endif

#include <string>

class GWindow;

namespace nuvik {
struct InputStamp;  // stamps the records that real input makes
}  // namespace nuvik

/// The class of an event record: which subclass views it.
enum EventClassType {
    NULL_EVENT = 0,
    WINDOW_EVENT = 1,
    ACTION_EVENT = 2,
    TIMER_EVENT = 3,
    MOUSE_EVENT = 4,
    KEY_EVENT = 5,
};

/// Types of mouse events.
enum MouseEventType {
    MOUSE_PRESSED = 0,
    MOUSE_RELEASED = 1,
    MOUSE_CLICKED = 2,
    MOUSE_MOVED = 3,
    MOUSE_DRAGGED = 4,
};

/// Types of key events.
enum KeyEventType {
    KEY_PRESSED = 0,
    KEY_RELEASED = 1,
    KEY_TYPED = 2,
};

/// Types of window events.
enum WindowEventType {
    WINDOW_ACTIVATED = 0,
    WINDOW_CLOSED = 1,
    WINDOW_CLOSING = 2,
    WINDOW_DEACTIVATED = 3,
    WINDOW_DEICONIFIED = 4,
    WINDOW_ICONIFIED = 5,
    WINDOW_OPENED = 6,
};

/// Types of action events.
enum ActionEventType {
    ACTION_PERFORMED = 0,
};

/// Types of timer events.
enum TimerEventType {
    TIMER_TICKED = 0,
};

/// Key codes of the special keys, as carried by key events and returned by
/// convertKeyCode; ordinary keys carry their character's code (0 to 255).
enum SpecialKeyCode {
    ESCAPE_KEY = 256,
    BACKSPACE_KEY = 257,
    TAB_KEY = 258,
    RETURN_KEY = 259,
    CLEAR_KEY = 260,
    ENTER_KEY = 261,
    UP_ARROW_KEY = 262,
    DOWN_ARROW_KEY = 263,
    LEFT_ARROW_KEY = 264,
    RIGHT_ARROW_KEY = 265,
    HELP_KEY = 266,
    HOME_KEY = 267,
    PAGE_UP_KEY = 268,
    PAGE_DOWN_KEY = 269,
    DELETE_KEY = 270,
    END_KEY = 271,
    F1_KEY = 272,
    F2_KEY = 273,
    F3_KEY = 274,
    F4_KEY = 275,
    F5_KEY = 276,
    F6_KEY = 277,
    F7_KEY = 278,
    F8_KEY = 279,
    F9_KEY = 280,
    F10_KEY = 281,
    F11_KEY = 282,
    F12_KEY = 283,
    F13_KEY = 284,
    F14_KEY = 285,
    F15_KEY = 286,
};

/// Bits of GEvent::getModifiers: the modifier keys held when the input happened.
enum ModifierKeyMask {
    SHIFT_DOWN = 1,
    CTRL_DOWN = 2,
    META_DOWN = 4,
    ALT_DOWN = 8,
};

/**
 * The general event record. The subclasses add no fields: each is a typed
 * view with its own constructors, getters and text form, so a subclass
 * record copied into a GEvent loses nothing.
 */
class GEvent {
  public:
    /// An invalid record of class NULL_EVENT.
    GEvent();
    virtual ~GEvent() = default;
    /// Copies every field; a subclass record copied this way loses nothing.
    GEvent(const GEvent&) = default;
    /// Assigns every field.
    GEvent& operator=(const GEvent&) = default;

    /// The record's EventClassType value.
    int getEventClass() const { return eventClass; }
    /// Always 0: no part of the system stamps events with a time.
    double getEventTime() const { return eventTime; }
    /**
     * The modifier keys held when the mouse or key input behind the event
     * happened, as ModifierKeyMask bits (SHIFT_DOWN | CTRL_DOWN for Shift and
     * Ctrl together); 0 for records a program makes itself.
     */
    int getModifiers() const { return modifiers; }
    /// True when the record holds an event.
    operator bool() const { return valid; }

    /// The text form of the subclass named by the event class, or
    /// "GEvent(NULL)" / "GEvent(?)" for a null or unknown class.
    virtual std::string toString() const;

  protected:
    // The views read the fields of the general record they convert.
    friend class GMouseEvent;
    friend class GKeyEvent;
    friend class GActionEvent;
    friend class GWindowEvent;
    friend class GTimerEvent;
    friend struct nuvik::InputStamp;

    int eventClass;             ///< An EventClassType value.
    int eventType;              ///< A value of the class's type enumeration.
    double eventTime;           ///< Set to 0 by every constructor and never changed.
    bool valid;                 ///< True when the record holds an event.
    GWindow* window;            ///< The event's window, not owned; null when none.
    std::string actionCommand;  ///< The command of an action event; empty otherwise.
    double x;                   ///< Mouse position, pixels from the content area's left edge.
    double y;                   ///< Mouse position, pixels down from the content area's top edge.
    int key;                    ///< A character code (0 to 255) or a SpecialKeyCode.
    int modifiers;              ///< ModifierKeyMask bits of real input; 0 otherwise.

    /// Copies class, type, time and modifiers of e, and marks this record valid.
    void takeHeader(const GEvent& e);
};

/// A mouse event at x, y in the window's content coordinates.
class GMouseEvent : public GEvent {
  public:
    /// An invalid record of class NULL_EVENT.
    GMouseEvent() = default;
    /// A valid mouse event of the given type at x, y in window gw.
    GMouseEvent(MouseEventType type, GWindow* gw, double x, double y);
    /// Views e as a mouse event; invalid unless e is a valid mouse event.
    GMouseEvent(GEvent e);

    /// The event type; an invalid record reports "getEventType: Event is not valid".
    MouseEventType getEventType() const;
    /// The window the event belongs to; null when none.
    GWindow* getWindow() const { return window; }
    /// The x coordinate; an invalid record reports "getX: Event is not valid".
    double getX() const;
    /// The y coordinate; an invalid record reports "getY: Event is not valid".
    double getY() const;

    /// "GMouseEvent:" + type name + "(x, y)", or "GMouseEvent(?)" when invalid.
    std::string toString() const override;
};

/// A key event carrying a character code or a SpecialKeyCode.
class GKeyEvent : public GEvent {
  public:
    /// An invalid record of class NULL_EVENT.
    GKeyEvent() = default;
    /// A valid key event of the given type for key in window gw.
    GKeyEvent(KeyEventType type, GWindow* gw, int key);
    /// Views e as a key event; invalid (but of class KEY_EVENT) unless e is
    /// a valid key event.
    GKeyEvent(GEvent e);

    /// The event type; an invalid record reports "getEventType: Event is not valid".
    KeyEventType getEventType() const;
    /// The window the event belongs to; null when none.
    GWindow* getWindow() const { return window; }
    /// The key as a (signed) character for codes 0 to 255, else the
    /// character 0; an invalid record reports "getChar: Event is not valid".
    char getChar() const;
    /// The key code; an invalid record reports "getKey: Event is not valid".
    int getKey() const;

    /// "GKeyEvent:" + type name + "('c')" for a printable character, or
    /// "('\\ooo')" with its octal code otherwise; "GKeyEvent(?)" when invalid.
    std::string toString() const override;
};

/// An action event carrying a command text.
class GActionEvent : public GEvent {
  public:
    /// An invalid record of class NULL_EVENT.
    GActionEvent() = default;
    /// A valid action event with the given command in window gw.
    GActionEvent(ActionEventType type, GWindow* gw, std::string actionCommand);
    /// Views e as an action event; invalid unless e is a valid action event.
    GActionEvent(GEvent e);

    /// The event type; an invalid record reports "getEventType: Event is not valid".
    ActionEventType getEventType() const;
    /// The window the event belongs to; null when none.
    GWindow* getWindow() const { return window; }
    /// The command text; an invalid record reports
    /// "getActionCommand: Event is not valid".
    std::string getActionCommand() const;

    /// "GActionEvent:ACTION_PERFORMED(command)", or "GActionEvent(?)" when invalid.
    std::string toString() const override;
};

/// A window event.
class GWindowEvent : public GEvent {
  public:
    /// An invalid record of class NULL_EVENT.
    GWindowEvent() = default;
    /// A valid window event of the given type for window gw.
    GWindowEvent(WindowEventType type, GWindow* gw);
    /// Views e as a window event; invalid unless e is a valid window event.
    GWindowEvent(GEvent e);

    /// The event type; an invalid record reports "getEventType: Event is not valid".
    WindowEventType getEventType() const;
    /// The window the event belongs to; null when none.
    GWindow* getWindow() const { return window; }

    /// "GWindowEvent:" + type name + "(0, 0)", or "GWindowEvent(?)" when invalid.
    std::string toString() const override;
};

/// A tick of the interval timer.
class GTimerEvent : public GEvent {
  public:
    /// An invalid record of class NULL_EVENT.
    GTimerEvent() = default;
    /// A valid timer event.
    explicit GTimerEvent(TimerEventType type);
    /// Views e as a timer event; invalid unless e is a valid timer event.
    GTimerEvent(GEvent e);

    /// The event type; an invalid record reports "getEventType: Event is not valid".
    TimerEventType getEventType() const;

    /// "GTimerEvent:TIMER_TICKED()", or "GTimerEvent(?)" when invalid.
    std::string toString() const override;
};

/// Appends a copy of e to the event queue and wakes a waiting program.
/// Safe to call from any thread.
void postEvent(GEvent e);

/// Repaints the current window, then blocks until an event is queued and
/// moves the oldest into e. This and the other waits, the polls and the
/// interval timer calls belong to the program thread.
void waitForEvent(GEvent& e);
/// Blocks until a mouse event is taken, repainting before each event as the
/// general wait does; events of other classes are dropped.
void waitForEvent(GMouseEvent& e);
/// Blocks until a key event is taken; events of other classes are dropped.
void waitForEvent(GKeyEvent& e);
/// Blocks until an action event is taken; events of other classes are dropped.
void waitForEvent(GActionEvent& e);
/// Blocks until a window event is taken; events of other classes are dropped.
void waitForEvent(GWindowEvent& e);

/// Moves the oldest event into e and returns true, or returns false (e
/// unchanged) when the queue is empty. Never blocks.
bool getNextEvent(GEvent& e);
/// Takes events until a mouse event arrives (true) or the queue is empty
/// (false, e unchanged); other events taken on the way are dropped.
bool getNextEvent(GMouseEvent& e);
/// The same as getNextEvent(GMouseEvent&) for key events.
bool getNextEvent(GKeyEvent& e);
/// The same as getNextEvent(GMouseEvent&) for action events.
bool getNextEvent(GActionEvent& e);
/// The same as getNextEvent(GMouseEvent&) for window events.
bool getNextEvent(GWindowEvent& e);

/// Blocks until a MOUSE_CLICKED event is taken into e; every other event
/// taken before it is dropped. Reports an error when no GWindow has been
/// made, since no click could ever come.
void waitForClick(GMouseEvent& e);
/// Blocks until the user clicks (a press and a release with no movement
/// between them, at most one pixel apart); the click itself is discarded.
void waitForClick();

/**
 * True while `key` is held down in the graphics window: from its press to its
 * release, with `key` the code its key events carry (a character, so 'a'
 * unshifted and 'A' with Shift, or a SpecialKeyCode such as LEFT_ARROW_KEY).
 * Every key reads as up once the window loses the keyboard focus, so a key
 * let go in another window is not left down. Reports an error for a code no
 * key carries (below 0 or above F15_KEY). Any thread.
 */
bool isKeyDown(int key);

/**
 * The x coordinate of the last position the pointer had over the graphics
 * window's drawing area, in window coordinates as drawing uses them; -1
 * until the pointer first comes over it. Kept by the same input as the
 * mouse events (the position stays when the pointer leaves the window), so
 * a program can follow the mouse without taking MOUSE_MOVED events. In a
 * headless run it is the position of the script's last mouse step (see
 * NUVIK_INPUT), or -1. Any thread.
 */
double getMouseX();
/// The y coordinate of the pointer's last position over the window, as getMouseX gives x.
double getMouseY();

/**
 * Starts the interval timer, replacing one that runs: it posts a
 * GTimerEvent every `milliseconds`, `count` times in all (once for 0,
 * without end for a negative count). Needs no window.
 */
void startIntervalTimer(double milliseconds, int count);
/// Starts an interval timer that runs until it is stopped or replaced.
void startIntervalTimer(double milliseconds);
/// Stops the interval timer; does nothing when none runs.
void stopIntervalTimer();

/// Maps a platform key identifier (0x6B730000 + 256 x virtual key code) of
/// one of the 31 special keys to its SpecialKeyCode; 0 for any other value.
int convertKeyCode(int code);
