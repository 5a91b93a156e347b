// gevents: the event records, their conversions, guarded getters and text forms.
#include "gevents.h"

#include "error.h"

#include <cstdint>
#include <sstream>

namespace {

// Names indexed by the type value; a value outside the table has no name.
template <std::size_t N>
std::string typeName(const char* const (&names)[N], int type) {
    // N is deduced from the table passed in, so the limit follows its length: with the three key
    // names, type 2 gives KEY_TYPED and type 3 gives an empty string.
    if (type < 0 || static_cast<std::size_t>(type) >= N) return "";
    return names[type];
}

// Entries stand in the order of the MouseEventType values, since the type is the index:
// MOUSE_MOVED is 3 and must stay fourth.
const char* const kMouseTypeNames[] = {"MOUSE_PRESSED", "MOUSE_RELEASED", "MOUSE_CLICKED",
                                       "MOUSE_MOVED", "MOUSE_DRAGGED"};
const char* const kKeyTypeNames[] = {"KEY_PRESSED", "KEY_RELEASED", "KEY_TYPED"};
// Indexed by WindowEventType, from WINDOW_ACTIVATED at 0 to WINDOW_OPENED at 6; a new type needs
// its name at the matching place.
const char* const kWindowTypeNames[] = {
    "WINDOW_ACTIVATED",   "WINDOW_CLOSED",    "WINDOW_CLOSING", "WINDOW_DEACTIVATED",
    "WINDOW_DEICONIFIED", "WINDOW_ICONIFIED", "WINDOW_OPENED"};

// "(x, y)" with a stream's default formatting, as every position text uses.
std::string positionText(double x, double y) {
    // Default formatting keeps six significant digits and drops trailing zeros: 3.0 prints as 3,
    // and 1234567.0 as 1.23457e+06.
    std::ostringstream out;
    out << "(" << x << ", " << y << ")";
    return out.str();
}

// "('c')" for a printable character, "('\ooo')" with its octal code otherwise.
std::string characterText(char c) {
    // Characters are signed: codes 128 to 255 print as 32-bit negatives.
    std::int32_t code = static_cast<signed char>(c);
    std::ostringstream out;
    if (code >= 32 && code <= 126) {
        out << "('" << c << "')";
    } else {
        // A newline (10) prints as \12. Code 233 arrives as -23, whose 32-bit pattern prints as
        // \37777777751.
        out << "('\\" << std::oct << static_cast<std::uint32_t>(code) << "')";
    }
    return out.str();
}

}  // namespace

// ---- GEvent ----

GEvent::GEvent()
    : eventClass(NULL_EVENT),
      eventType(0),
      eventTime(0),
      valid(false),
      window(nullptr),
      x(0),
      y(0),
      key(0),
      modifiers(0) {}

// Leaves window, position, key and command alone: each converting constructor copies those its own
// class uses. It does not look at e.valid, so callers must reject an invalid or wrong-class record
// first.
void GEvent::takeHeader(const GEvent& e) {
    eventClass = e.eventClass;
    eventType = e.eventType;
    eventTime = e.eventTime;
    modifiers = e.modifiers;
    valid = true;
}

// Serves records held as a plain GEvent, such as those taken from the queue. Each case builds a
// temporary view and calls that view's override, so the call does not come back here. An invalid
// record of class KEY_EVENT therefore prints as GKeyEvent(?).
std::string GEvent::toString() const {
    switch (eventClass) {
        case NULL_EVENT:
            return "GEvent(NULL)";
        case WINDOW_EVENT:
            return GWindowEvent(*this).toString();
        case ACTION_EVENT:
            return GActionEvent(*this).toString();
        case TIMER_EVENT:
            return GTimerEvent(*this).toString();
        case MOUSE_EVENT:
            return GMouseEvent(*this).toString();
        case KEY_EVENT:
            return GKeyEvent(*this).toString();
        default:
            return "GEvent(?)";
    }
}

// ---- GMouseEvent ----

GMouseEvent::GMouseEvent(MouseEventType type, GWindow* gw, double xPos, double yPos) {
    // GEvent's default constructor has already run, so the fields not set here, time and modifiers
    // among them, are 0.
    eventClass = MOUSE_EVENT;
    eventType = type;
    valid = true;
    window = gw;
    x = xPos;
    y = yPos;
}

GMouseEvent::GMouseEvent(GEvent e) {
    // A rejected record stays as GEvent's constructor left it: invalid, of class NULL_EVENT.
    if (!e.valid || e.eventClass != MOUSE_EVENT) return;
    takeHeader(e);
    window = e.window;
    x = e.x;
    y = e.y;
}

MouseEventType GMouseEvent::getEventType() const {
    if (!valid) error("getEventType: Event is not valid");
    // The type numbers overlap between classes (MOUSE_PRESSED and KEY_PRESSED are both 0), so the
    // cast relies on the constructors having admitted mouse events only.
    return static_cast<MouseEventType>(eventType);
}

double GMouseEvent::getX() const {
    if (!valid) error("getX: Event is not valid");
    return x;
}

double GMouseEvent::getY() const {
    if (!valid) error("getY: Event is not valid");
    return y;
}

std::string GMouseEvent::toString() const {
    if (!valid) return "GMouseEvent(?)";
    return "GMouseEvent:" + typeName(kMouseTypeNames, eventType) + positionText(x, y);
}

// ---- GKeyEvent ----

GKeyEvent::GKeyEvent(KeyEventType type, GWindow* gw, int keyCode) {
    eventClass = KEY_EVENT;
    eventType = type;
    valid = true;
    window = gw;
    key = keyCode;
}

GKeyEvent::GKeyEvent(GEvent e) {
    // The class alone is not enough: an invalid key view also carries KEY_EVENT, and without the
    // valid test converting it again would make it a valid press of key 0.
    if (!e.valid || e.eventClass != KEY_EVENT) {
        // Unlike the other views, an invalid key view still names its class.
        eventClass = KEY_EVENT;
        return;
    }
    takeHeader(e);
    window = e.window;
    key = e.key;
}

KeyEventType GKeyEvent::getEventType() const {
    if (!valid) error("getEventType: Event is not valid");
    return static_cast<KeyEventType>(eventType);
}

char GKeyEvent::getChar() const {
    if (!valid) error("getChar: Event is not valid");
    // Special keys start at 256, so ESCAPE_KEY gives character 0, just as key code 0 does; getKey
    // tells them apart.
    if (key < 0 || key > 255) return 0;
    return static_cast<char>(static_cast<signed char>(key));
}

int GKeyEvent::getKey() const {
    if (!valid) error("getKey: Event is not valid");
    return key;
}

std::string GKeyEvent::toString() const {
    if (!valid) return "GKeyEvent(?)";
    // Because getChar gives 0 for special keys, pressing any arrow key reads
    // GKeyEvent:KEY_PRESSED('\0').
    return "GKeyEvent:" + typeName(kKeyTypeNames, eventType) + characterText(getChar());
}

// ---- GActionEvent ----

GActionEvent::GActionEvent(ActionEventType type, GWindow* gw, std::string command) {
    eventClass = ACTION_EVENT;
    eventType = type;
    valid = true;
    window = gw;
    actionCommand = std::move(command);
}

GActionEvent::GActionEvent(GEvent e) {
    if (!e.valid || e.eventClass != ACTION_EVENT) return;
    takeHeader(e);
    window = e.window;
    // The parameter e is this constructor's own copy, so moving its text out leaves the caller's
    // record whole.
    actionCommand = std::move(e.actionCommand);
}

ActionEventType GActionEvent::getEventType() const {
    if (!valid) error("getEventType: Event is not valid");
    return static_cast<ActionEventType>(eventType);
}

std::string GActionEvent::getActionCommand() const {
    if (!valid) error("getActionCommand: Event is not valid");
    return actionCommand;
}

std::string GActionEvent::toString() const {
    if (!valid) return "GActionEvent(?)";
    // The type name is fixed text, as ACTION_PERFORMED is the only action type; a second one would
    // need a name table like the others.
    return "GActionEvent:ACTION_PERFORMED(" + actionCommand + ")";
}

// ---- GWindowEvent ----

GWindowEvent::GWindowEvent(WindowEventType type, GWindow* gw) {
    eventClass = WINDOW_EVENT;
    eventType = type;
    valid = true;
    window = gw;
}

GWindowEvent::GWindowEvent(GEvent e) {
    if (!e.valid || e.eventClass != WINDOW_EVENT) return;
    takeHeader(e);
    window = e.window;
}

WindowEventType GWindowEvent::getEventType() const {
    if (!valid) error("getEventType: Event is not valid");
    return static_cast<WindowEventType>(eventType);
}

std::string GWindowEvent::toString() const {
    if (!valid) return "GWindowEvent(?)";
    // No window event constructor sets x or y, so the position is the default:
    // GWindowEvent:WINDOW_CLOSED(0, 0).
    return "GWindowEvent:" + typeName(kWindowTypeNames, eventType) + positionText(x, y);
}

// ---- GTimerEvent ----

GTimerEvent::GTimerEvent(TimerEventType type) {
    eventClass = TIMER_EVENT;
    eventType = type;
    valid = true;
}

GTimerEvent::GTimerEvent(GEvent e) {
    if (!e.valid || e.eventClass != TIMER_EVENT) return;
    // The header is all a tick carries; window stays null, as the timer needs none.
    takeHeader(e);
}

TimerEventType GTimerEvent::getEventType() const {
    if (!valid) error("getEventType: Event is not valid");
    return static_cast<TimerEventType>(eventType);
}

std::string GTimerEvent::toString() const {
    if (!valid) return "GTimerEvent(?)";
    return "GTimerEvent:TIMER_TICKED()";
}
