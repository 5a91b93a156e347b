// records-test: event records' text forms, conversions and guarded getters.
#include "gevents.h"

#include "error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Any address will do: records never dereference their window.
GWindow* const kWindow = reinterpret_cast<GWindow*>(0x1000);

// The message a guarded getter reports, or "" when it reports none.
std::string errorOf(const std::function<void()>& call) {
    // Has to be set before the call, so that a reported error arrives here as an ErrorException.
    // It is not reset afterwards.
    _errorsAreCatchable = true;
    try {
        call();
    } catch (ErrorException& e) {
        return e.getMessage();
    }
    return "";
}

// The event member is a plain GEvent, so storing a mouse or key record here already cuts it down
// to the general type. The text must then come from the data the general record holds.
struct TextCase {
    const char* label;
    GEvent event;
    const char* text;
};

// Coordinates print with six significant digits, so 1.0 / 3 gives 0.333333 and 1e7 gives 1e+07. A
// mouse type outside the enumeration leaves the name blank, while a timer record prints
// TIMER_TICKED whatever its type.
TEST(EventRecordText, EachRecordPrintsItsOwnFormAlsoThroughAGeneralCopy) {
    // Printable characters appear as they are and others as octal: 10 gives \12 and 127 gives
    // \177. Codes from 128 up go through a signed char and are widened: 233 becomes -23, which as
    // a 32-bit unsigned number is 37777777751 in octal. Codes outside 0 to 255, such as 256 and
    // -5, count as character 0.
    const TextCase cases[] = {
        {"click", GMouseEvent(MOUSE_CLICKED, kWindow, 100, 50),
         "GMouseEvent:MOUSE_CLICKED(100, 50)"},
        {"fraction", GMouseEvent(MOUSE_PRESSED, kWindow, 12.5, 3),
         "GMouseEvent:MOUSE_PRESSED(12.5, 3)"},
        {"exponent", GMouseEvent(MOUSE_MOVED, nullptr, 1e7, -0.25),
         "GMouseEvent:MOUSE_MOVED(1e+07, -0.25)"},
        {"drag", GMouseEvent(MOUSE_DRAGGED, kWindow, 1.0 / 3, 0),
         "GMouseEvent:MOUSE_DRAGGED(0.333333, 0)"},
        {"unknown mouse type", GMouseEvent(static_cast<MouseEventType>(9), kWindow, 1, 2),
         "GMouseEvent:(1, 2)"},
        {"typed a", GKeyEvent(KEY_TYPED, kWindow, 97), "GKeyEvent:KEY_TYPED('a')"},
        {"newline", GKeyEvent(KEY_PRESSED, kWindow, 10), "GKeyEvent:KEY_PRESSED('\\12')"},
        {"special key", GKeyEvent(KEY_RELEASED, kWindow, 256), "GKeyEvent:KEY_RELEASED('\\0')"},
        {"space", GKeyEvent(KEY_TYPED, kWindow, 32), "GKeyEvent:KEY_TYPED(' ')"},
        {"delete char", GKeyEvent(KEY_TYPED, kWindow, 127), "GKeyEvent:KEY_TYPED('\\177')"},
        {"high char", GKeyEvent(KEY_TYPED, kWindow, 255), "GKeyEvent:KEY_TYPED('\\37777777777')"},
        {"latin-1", GKeyEvent(KEY_TYPED, kWindow, 233), "GKeyEvent:KEY_TYPED('\\37777777751')"},
        {"negative key", GKeyEvent(KEY_TYPED, kWindow, -5), "GKeyEvent:KEY_TYPED('\\0')"},
        {"timer", GTimerEvent(TIMER_TICKED), "GTimerEvent:TIMER_TICKED()"},
        {"odd timer type", GTimerEvent(static_cast<TimerEventType>(4)),
         "GTimerEvent:TIMER_TICKED()"},
        {"window", GWindowEvent(WINDOW_CLOSED, kWindow), "GWindowEvent:WINDOW_CLOSED(0, 0)"},
        {"window opened", GWindowEvent(WINDOW_OPENED, nullptr), "GWindowEvent:WINDOW_OPENED(0, 0)"},
        {"action", GActionEvent(ACTION_PERFORMED, kWindow, "OK"),
         "GActionEvent:ACTION_PERFORMED(OK)"},
        {"empty action", GActionEvent(ACTION_PERFORMED, kWindow, ""),
         "GActionEvent:ACTION_PERFORMED()"},
        {"null", GEvent(), "GEvent(NULL)"},
        {"default views", GMouseEvent(), "GEvent(NULL)"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(c.event.toString(), c.text) << c.label;
        GEvent copy = c.event;
        EXPECT_EQ(copy.toString(), c.text) << c.label << " through a copy";
    }
}

// A view made from a record of another class is invalid, but its own toString still names the
// view's type, with a question mark in place of the fields.
TEST(EventRecordText, InvalidViewsPrintTheirQuestionMark) {
    const GTimerEvent timer(TIMER_TICKED);
    const GMouseEvent mouse(MOUSE_PRESSED, kWindow, 1, 2);
    EXPECT_EQ(GMouseEvent(timer).toString(), "GMouseEvent(?)");
    EXPECT_EQ(GKeyEvent(mouse).toString(), "GKeyEvent(?)");
    EXPECT_EQ(GActionEvent(mouse).toString(), "GActionEvent(?)");
    EXPECT_EQ(GWindowEvent(mouse).toString(), "GWindowEvent(?)");
    EXPECT_EQ(GTimerEvent(mouse).toString(), "GTimerEvent(?)");
    // The general form dispatches on the class without looking at validity.
    GEvent invalidKey = GKeyEvent(mouse);
    // This works because a failed key conversion keeps the class KEY_EVENT, which leads the
    // general form to the key text.
    EXPECT_EQ(invalidKey.toString(), "GKeyEvent(?)");
}

TEST(EventRecordConversion, MouseEventSurvivesAGeneralCopy) {
    // The general copy has to carry the coordinates too, or back could not recover them; 7.5 also
    // shows that they are not cut to whole numbers.
    GEvent general = GMouseEvent(MOUSE_RELEASED, kWindow, 7.5, 8);
    GMouseEvent back(general);
    // An assertion and not an expectation, because the getters below report an error on an invalid
    // record.
    ASSERT_TRUE(back);
    EXPECT_EQ(back.getEventClass(), MOUSE_EVENT);
    EXPECT_EQ(back.getEventType(), MOUSE_RELEASED);
    EXPECT_EQ(back.getX(), 7.5);
    EXPECT_EQ(back.getY(), 8);
    EXPECT_EQ(back.getWindow(), kWindow);
}

TEST(EventRecordConversion, EachViewKeepsItsOwnFields) {
    // The inner GEvent sends the record through the general type before it is viewed again. Code
    // 300 lies beyond the character range, so getKey returns it whole and getChar gives 0.
    GKeyEvent key{GEvent(GKeyEvent(KEY_TYPED, kWindow, 300))};
    ASSERT_TRUE(key);
    EXPECT_EQ(key.getKey(), 300);
    EXPECT_EQ(key.getChar(), 0);
    EXPECT_EQ(key.getWindow(), kWindow);

    GActionEvent action{GEvent(GActionEvent(ACTION_PERFORMED, kWindow, "Quit"))};
    ASSERT_TRUE(action);
    EXPECT_EQ(action.getEventClass(), ACTION_EVENT);
    EXPECT_EQ(action.getActionCommand(), "Quit");

    GWindowEvent window{GEvent(GWindowEvent(WINDOW_ICONIFIED, kWindow))};
    ASSERT_TRUE(window);
    EXPECT_EQ(window.getEventType(), WINDOW_ICONIFIED);
    EXPECT_EQ(window.getWindow(), kWindow);

    GTimerEvent timer{GEvent(GTimerEvent(TIMER_TICKED))};
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer.getEventClass(), TIMER_EVENT);
    EXPECT_EQ(timer.getEventType(), TIMER_TICKED);
}

TEST(EventRecordConversion, MismatchGivesAnInvalidRecordOfTheRightClass) {
    const GMouseEvent mouse(MOUSE_CLICKED, kWindow, 1, 1);
    const GKeyEvent key(KEY_TYPED, kWindow, 'x');
    const GTimerEvent timer(TIMER_TICKED);

    GMouseEvent fromTimer(timer);
    EXPECT_FALSE(fromTimer);
    // Validity and class are separate: a failed mouse conversion reads NULL_EVENT, while the
    // failed key conversion below reads KEY_EVENT. Callers have to test the record itself, not its
    // class.
    EXPECT_EQ(fromTimer.getEventClass(), NULL_EVENT);
    EXPECT_EQ(fromTimer.getWindow(), nullptr);  // not guarded

    GKeyEvent fromMouse(mouse);
    EXPECT_FALSE(fromMouse);
    EXPECT_EQ(fromMouse.getEventClass(), KEY_EVENT);
    // The source has kWindow, so the null shows that a failed conversion does not take the window
    // over.
    EXPECT_EQ(fromMouse.getWindow(), nullptr);

    GMouseEvent fromKey(key);
    EXPECT_FALSE(fromKey);
    EXPECT_EQ(fromKey.getEventClass(), NULL_EVENT);

    // An invalid record of the right class does not become valid.
    GKeyEvent stillInvalid{GEvent(GKeyEvent(mouse))};
    // The inner record already has the class KEY_EVENT, so a conversion that compared classes
    // alone would accept it. The validity has to be carried along and checked as well.
    EXPECT_FALSE(stillInvalid);
}

TEST(EventRecordDefaults, TimeModifiersAndDefaultViews) {
    // Records built directly have time 0 and no modifiers, whether they are valid or not. The
    // array holds GEvent, so the values are read from the general part.
    const GEvent records[] = {GEvent(),
                              GMouseEvent(MOUSE_MOVED, kWindow, 3, 4),
                              GKeyEvent(KEY_PRESSED, kWindow, 65),
                              GActionEvent(ACTION_PERFORMED, kWindow, "Go"),
                              GWindowEvent(WINDOW_ACTIVATED, kWindow),
                              GTimerEvent(TIMER_TICKED),
                              GKeyEvent()};
    for (const GEvent& e : records) {
        EXPECT_EQ(e.getEventTime(), 0) << e.toString();
        EXPECT_EQ(e.getModifiers(), 0) << e.toString();
    }
    EXPECT_FALSE(GMouseEvent());
    // A default key record has the class NULL_EVENT, unlike one from a failed conversion, which
    // has KEY_EVENT.
    EXPECT_EQ(GKeyEvent().getEventClass(), NULL_EVENT);
    EXPECT_EQ(GActionEvent(ACTION_PERFORMED, kWindow, "OK").getEventClass(), ACTION_EVENT);
}

TEST(EventRecordGetters, InvalidRecordsReportThroughError) {
    // Default-made records are invalid, which is the state the guarded getters must refuse.
    const GMouseEvent mouse;
    const GKeyEvent key;
    const GActionEvent action;
    const GWindowEvent window;
    const GTimerEvent timer;
    // The call is stored as a function so that the getter runs only inside errorOf, where its
    // error can be caught. An empty message means that no error is expected.
    struct GuardCase {
        const char* label;
        std::function<void()> call;
        const char* message;
    };
    // The message starts with the name of the getter called, so a guard that reports under another
    // getter's name fails its case. The lambdas refer to the records above, which outlive the
    // table.
    const GuardCase cases[] = {
        {"mouse type", [&] { mouse.getEventType(); }, "getEventType: Event is not valid"},
        {"mouse x", [&] { mouse.getX(); }, "getX: Event is not valid"},
        {"mouse y", [&] { mouse.getY(); }, "getY: Event is not valid"},
        {"key type", [&] { key.getEventType(); }, "getEventType: Event is not valid"},
        {"key char", [&] { key.getChar(); }, "getChar: Event is not valid"},
        {"key code", [&] { key.getKey(); }, "getKey: Event is not valid"},
        {"action type", [&] { action.getEventType(); }, "getEventType: Event is not valid"},
        {"action command", [&] { action.getActionCommand(); },
         "getActionCommand: Event is not valid"},
        {"window type", [&] { window.getEventType(); }, "getEventType: Event is not valid"},
        {"timer type", [&] { timer.getEventType(); }, "getEventType: Event is not valid"},
        {"unguarded window", [&] { mouse.getWindow(); }, ""},
    };
    for (const GuardCase& c : cases)
        EXPECT_EQ(errorOf(c.call), c.message) << c.label;
}

TEST(EventRecordGetters, GetCharIsSignedForHighCodesAndZeroOutsideTheByteRange) {
    EXPECT_EQ(GKeyEvent(KEY_TYPED, kWindow, 'a').getChar(), 'a');
    // 200 does not fit a signed char and comes out as 200 - 256 = -56, so callers that need the
    // full code use getKey.
    EXPECT_EQ(GKeyEvent(KEY_TYPED, kWindow, 200).getChar(), static_cast<char>(-56));
    EXPECT_EQ(GKeyEvent(KEY_TYPED, kWindow, 256).getChar(), 0);
    // This case needs a real range check: -1 merely cut down to a char would stay -1 where char is
    // signed, not become 0.
    EXPECT_EQ(GKeyEvent(KEY_TYPED, kWindow, -1).getChar(), 0);
}

TEST(EventRecordCopy, AssignmentCopiesEveryField) {
    // The type, window and coordinates all differ from those assigned next, so a field left out of
    // the assignment would show.
    GMouseEvent target(MOUSE_PRESSED, nullptr, 0, 0);
    target = GMouseEvent(MOUSE_DRAGGED, kWindow, 5, 6);
    EXPECT_EQ(target.toString(), "GMouseEvent:MOUSE_DRAGGED(5, 6)");
    EXPECT_EQ(target.getWindow(), kWindow);
    // Assigning an invalid record makes a valid target invalid, so the validity is copied like the
    // other fields.
    target = GMouseEvent();
    EXPECT_FALSE(target);
}

}  // namespace
