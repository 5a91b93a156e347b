// ginput-qt: translates the graphics widget's Qt mouse and key input into
// calls of the portable event handlers.
#include "ginput-qt.h"

#include "eventsstate.h"
#include "geventqueue.h"
#include "gkeystate.h"

#include <dlfcn.h>  // libxcb and its XKB part, already loaded by Qt's X11 platform

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <cmath>
#include <cstdint>

namespace nuvik {

namespace {

// On X11 a held key's auto-repeat comes as a release and a press for each
// repeat. Qt tells such a release from a real one only when the press is
// already read from the server, which a loaded machine can delay: the key then
// seemed let go for a moment (isKeyDown false, then true again). With XKB's
// detectable auto-repeat the server sends the repeated presses alone.
void askForDetectableAutoRepeat() {
#if QT_CONFIG(xcb)
    bool& asked = events::state().detectableAutoRepeatAsked;
    if (asked) return;
    asked = true;
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) return;
    struct Cookie {
        unsigned int sequence;
    };
    using PerClientFlags =
        Cookie (*)(xcb_connection_t*, uint16_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
    using DiscardReply = void (*)(xcb_connection_t*, unsigned int);
    void* xkb = dlopen("libxcb-xkb.so.1", RTLD_LAZY | RTLD_NOLOAD);
    void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (xkb == nullptr || xcb == nullptr) return;
    auto perClientFlags = reinterpret_cast<PerClientFlags>(dlsym(xkb, "xcb_xkb_per_client_flags"));
    auto discardReply = reinterpret_cast<DiscardReply>(dlsym(xcb, "xcb_discard_reply"));
    if (perClientFlags == nullptr || discardReply == nullptr) return;
    constexpr uint16_t kCoreKeyboard = 0x100;      // XCB_XKB_ID_USE_CORE_KBD
    constexpr uint32_t kDetectableAutoRepeat = 1;  // XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT
    Cookie cookie = perClientFlags(x11->connection(), kCoreKeyboard, kDetectableAutoRepeat,
                                   kDetectableAutoRepeat, 0, 0, 0);
    discardReply(x11->connection(), cookie.sequence);
#endif
}

// The key table's code for a special key, or 0 for an ordinary one.
int specialKeyCode(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Escape:
            return ESCAPE_KEY;
        case Qt::Key_Backspace:
            return BACKSPACE_KEY;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:  // Shift+Tab
            return TAB_KEY;
        case Qt::Key_Return:
            return RETURN_KEY;
        case Qt::Key_Clear:
            return CLEAR_KEY;
        case Qt::Key_Enter:
            return ENTER_KEY;
        case Qt::Key_Up:
            return UP_ARROW_KEY;
        case Qt::Key_Down:
            return DOWN_ARROW_KEY;
        case Qt::Key_Left:
            return LEFT_ARROW_KEY;
        case Qt::Key_Right:
            return RIGHT_ARROW_KEY;
        case Qt::Key_Help:
            return HELP_KEY;
        case Qt::Key_Home:
            return HOME_KEY;
        case Qt::Key_PageUp:
            return PAGE_UP_KEY;
        case Qt::Key_PageDown:
            return PAGE_DOWN_KEY;
        case Qt::Key_Delete:
            return DELETE_KEY;
        case Qt::Key_End:
            return END_KEY;
        default:
            break;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F15) return F1_KEY + (qtKey - Qt::Key_F1);
    return 0;
}

// The Latin-1 code of the one character a key types, or -1 when it types
// none (or one a key record cannot carry: codes above 255 would collide with
// the special key codes).
int typedCharacterCode(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.size() != 1) return -1;
    const char16_t unit = text.at(0).unicode();
    return unit <= 255 ? unit : -1;
}

// The modifier keys Qt reports, as the records' bits.
int modifierBits(Qt::KeyboardModifiers modifiers) {
    int bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= SHIFT_DOWN;
    if (modifiers & Qt::ControlModifier) bits |= CTRL_DOWN;
    if (modifiers & Qt::MetaModifier) bits |= META_DOWN;
    if (modifiers & Qt::AltModifier) bits |= ALT_DOWN;
    return bits;
}

// The key on the keyboard, whatever the modifiers make it type: Shift+1
// gives Qt::Key_Exclam, its release after Shift's Qt::Key_1. Platforms
// without scan codes (offscreen) fall back to Qt's key.
quint32 physicalKeyOf(const QKeyEvent* event) {
    if (event->nativeScanCode() != 0) return event->nativeScanCode();
    return 0x80000000u | static_cast<quint32>(event->key());
}

}  // namespace

void deliverMouseEvent(QWidget* content, QMouseEvent* event) {
    // Whole pixels, as drawing addresses them; fractional positions come
    // from scaled screens.
    const QPointF position = event->position();
    const QPoint pixel(static_cast<int>(std::floor(position.x())),
                       static_cast<int>(std::floor(position.y())));
    // A drag goes on reaching the widget after it has left the content area.
    if (!content->rect().contains(pixel)) return;

    MouseKind kind;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:  // the second press of a double click
            kind = MouseKind::DOWN;
            break;
        case QEvent::MouseButtonRelease:
            kind = MouseKind::UP;
            break;
        case QEvent::MouseMove:
            kind = event->buttons() == Qt::NoButton ? MouseKind::MOVED : MouseKind::DRAGGED;
            break;
        default:
            return;
    }
    mouseEventHandler(kind, pixel.x(), pixel.y(), modifierBits(event->modifiers()));
}

void deliverKeyEvent(QKeyEvent* event) {
    const bool pressed = event->type() == QEvent::KeyPress;
    if (!pressed && event->type() != QEvent::KeyRelease) return;
    askForDetectableAutoRepeat();  // before the first key's repeats, which start later

    const int special = specialKeyCode(event->key());
    const int character = typedCharacterCode(event);
    int key = special != 0 ? special : (character >= 0 ? character : 0);
    // A release reports the code its press had: the modifiers may have
    // changed in between (Shift let go before 'A'), and some platforms send
    // releases without text.
    const PhysicalKey physicalKey = physicalKeyOf(event);
    if (pressed) {
        keyWentDown(physicalKey, key);
    } else if (int pressedCode = keyWentUp(physicalKey, event->isAutoRepeat()); pressedCode >= 0) {
        key = pressedCode;
    }
    keyEventHandler(pressed, key, character >= 0, modifierBits(event->modifiers()));
}

void deliverFocusLoss() {
    allKeysWentUp();
}

}  // namespace nuvik
