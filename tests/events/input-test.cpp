// input-test: Qt mouse and key input, sent through QTest on the offscreen
// platform, becomes the expected queued events.
#include "gevents.h"

#include "eventqueue-inspector.h"
#include "eventtexts.h"
#include "geventqueue.h"
#include "ginput-qt.h"
#include "guitest.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// Stands in for the graphics window's widget: forwards its input as that
// widget does.
class InputWidget : public QWidget {
  public:
    // The 200 by 100 size matters to the tests: x = 260 and y = 130 are meant to fall outside the
    // content.
    InputWidget() {
        // Without tracking, Qt sends move events only while a button is held, and the plain-move
        // test would have nothing to record.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        resize(200, 100);
    }

  protected:
    // QWidget's default double-click handler calls this method, so the second press of a double
    // click is forwarded without a separate override.
    void mousePressEvent(QMouseEvent* e) override { nuvik::deliverMouseEvent(this, e); }
    void mouseReleaseEvent(QMouseEvent* e) override { nuvik::deliverMouseEvent(this, e); }
    void mouseMoveEvent(QMouseEvent* e) override { nuvik::deliverMouseEvent(this, e); }
    void keyPressEvent(QKeyEvent* e) override { nuvik::deliverKeyEvent(e); }
    void keyReleaseEvent(QKeyEvent* e) override { nuvik::deliverKeyEvent(e); }
};

// Each test gets its own widget. Tests run outside the GUI thread's callbacks, so they touch the
// widget only through onGuiThread and then read the event queue.
class QtInput : public testing::Test {
  protected:
    // Qt widgets must be created and used on the GUI thread. Waiting for exposure makes sure the
    // window is on screen before input is sent, and the drain removes whatever was queued earlier,
    // so a test sees just its own events.
    void SetUp() override {
        guitest::onGuiThread([this] {
            widget = new InputWidget;
            widget->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
        });
        drainQueue();
    }
    void TearDown() override {
        guitest::onGuiThread([this] { delete widget; });
    }

    // Runs input on the GUI thread, then returns what it posted.
    std::vector<std::string> postedBy(const std::function<void(QWidget*)>& input) {
        // The drain below relies on input having finished when this returns; the lambda also
        // captures by reference.
        guitest::onGuiThread([&] { input(widget); });
        return drainQueue();
    }

    // Has no parent, so the fixture owns it and TearDown deletes it on the GUI thread.
    InputWidget* widget = nullptr;
};

TEST_F(QtInput, ClickPostsPressReleaseAndClick) {
    auto posted = postedBy([](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, {20, 30}); });
    EXPECT_EQ(posted, (std::vector<std::string>{"GMouseEvent:MOUSE_PRESSED(20, 30)",
                                                "GMouseEvent:MOUSE_RELEASED(20, 30)",
                                                "GMouseEvent:MOUSE_CLICKED(20, 30)"}));
}

// The pointer returns to the press position before the release, so the missing click shows that
// dragging suppresses it, not a difference in position. The move to x = 260 lies beyond the width
// of 200 and leaves no record.
TEST_F(QtInput, DragPostsNoClickAndNothingOutsideTheContent) {
    auto posted = postedBy([](QWidget* w) {
        QTest::mousePress(w, Qt::LeftButton, {}, {20, 30});
        QTest::mouseMove(w, {60, 40});
        QTest::mouseMove(w, {260, 40});  // beyond the right edge
        QTest::mouseMove(w, {20, 30});
        QTest::mouseRelease(w, Qt::LeftButton, {}, {20, 30});
    });
    EXPECT_EQ(posted,
              (std::vector<std::string>{
                  "GMouseEvent:MOUSE_PRESSED(20, 30)", "GMouseEvent:MOUSE_DRAGGED(60, 40)",
                  "GMouseEvent:MOUSE_DRAGGED(20, 30)", "GMouseEvent:MOUSE_RELEASED(20, 30)"}));
}

// With a height of 100, a release at y = 130 is outside. It must neither enter the queue nor
// replace the press as the last mouse event.
TEST_F(QtInput, ReleaseOutsideTheContentPostsNothingAndKeepsTheLastEvent) {
    auto posted = postedBy([](QWidget* w) {
        QTest::mousePress(w, Qt::LeftButton, {}, {20, 30});
        QTest::mouseRelease(w, Qt::LeftButton, {}, {20, 130});  // below the bottom edge
    });
    EXPECT_EQ(posted, std::vector<std::string>{"GMouseEvent:MOUSE_PRESSED(20, 30)"});
    std::string last;
    guitest::onGuiThread([&] { last = nuvik::lastMouseEventForTesting().toString(); });
    EXPECT_EQ(last, "GMouseEvent:MOUSE_PRESSED(20, 30)");
}

TEST_F(QtInput, MovesWithoutButtonArePlainMoves) {
    auto posted = postedBy([](QWidget* w) {
        QTest::mouseMove(w, {5, 6});
        QTest::mouseMove(w, {7, 8});
    });
    // Stops the test here when nothing was posted, since back() on an empty vector is undefined.
    ASSERT_FALSE(posted.empty());
    // Only the final position is fixed, so additional move records are tolerated as long as they
    // are plain moves too.
    EXPECT_EQ(posted.back(), "GMouseEvent:MOUSE_MOVED(7, 8)");
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    for (const std::string& text : posted)
        EXPECT_EQ(text.rfind("GMouseEvent:MOUSE_MOVED", 0), 0u);
}

TEST_F(QtInput, DoubleClickGivesTwoClicks) {
    // Qt's own sequence for a double click: the second press arrives as a
    // double-click event, which the widget handles as a press.
    auto posted = postedBy([](QWidget* w) {
        const QPointF at(10, 10);
        const QPointF global = w->mapToGlobal(at);
        const QEvent::Type sequence[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                         QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease};
        for (QEvent::Type type : sequence) {
            // Qt's buttons argument describes the state after the event, so a release reports no
            // button held although its button argument is still the left one.
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent event(type, at, global, Qt::LeftButton,
                              down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            // sendEvent delivers before it returns and does not take ownership, so an event on the
            // stack is fine.
            QApplication::sendEvent(w, &event);
        }
    });
    EXPECT_EQ(posted,
              (std::vector<std::string>{
                  "GMouseEvent:MOUSE_PRESSED(10, 10)", "GMouseEvent:MOUSE_RELEASED(10, 10)",
                  "GMouseEvent:MOUSE_CLICKED(10, 10)", "GMouseEvent:MOUSE_PRESSED(10, 10)",
                  "GMouseEvent:MOUSE_RELEASED(10, 10)", "GMouseEvent:MOUSE_CLICKED(10, 10)"}));
}

// The character follows the event's text: Key_A gives 'a' or 'A' with no modifier set in either
// case. The arrow has empty text, so it posts no KEY_TYPED and its character prints as '\0'.
TEST_F(QtInput, KeysPostPressTypedAndRelease) {
    struct KeyCase {
        Qt::Key key;
        QString text;
        std::vector<std::string> posted;
    };
    const KeyCase cases[] = {
        {Qt::Key_A,
         "a",
         {"GKeyEvent:KEY_PRESSED('a')", "GKeyEvent:KEY_TYPED('a')", "GKeyEvent:KEY_RELEASED('a')"}},
        {Qt::Key_A,
         "A",
         {"GKeyEvent:KEY_PRESSED('A')", "GKeyEvent:KEY_TYPED('A')", "GKeyEvent:KEY_RELEASED('A')"}},
        {Qt::Key_Left, "", {"GKeyEvent:KEY_PRESSED('\\0')", "GKeyEvent:KEY_RELEASED('\\0')"}},
    };
    for (const KeyCase& c : cases) {
        auto posted = postedBy([&](QWidget* w) {
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
            QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier, c.text);
            QApplication::sendEvent(w, &press);
            QApplication::sendEvent(w, &release);
        });
        EXPECT_EQ(posted, c.posted) << c.text.toStdString();
    }
}

// Return and Enter send the same text, "\r", yet each is checked against its own constant.
// KEY_TYPED is expected just where the text is non-empty, and Shift, which has no code here, still
// posts a press and a release with code 0.
TEST_F(QtInput, SpecialKeysCarryTheirTableCodes) {
    struct SpecialCase {
        Qt::Key key;
        QString text;
        int code;
        bool typed;
    };
    const SpecialCase cases[] = {
        {Qt::Key_Escape, "\x1b", ESCAPE_KEY, true},
        {Qt::Key_Backspace, "\b", BACKSPACE_KEY, true},
        {Qt::Key_Tab, "\t", TAB_KEY, true},
        {Qt::Key_Return, "\r", RETURN_KEY, true},
        {Qt::Key_Enter, "\r", ENTER_KEY, true},
        {Qt::Key_Clear, "", CLEAR_KEY, false},
        {Qt::Key_Up, "", UP_ARROW_KEY, false},
        {Qt::Key_Down, "", DOWN_ARROW_KEY, false},
        {Qt::Key_Left, "", LEFT_ARROW_KEY, false},
        {Qt::Key_Right, "", RIGHT_ARROW_KEY, false},
        {Qt::Key_Help, "", HELP_KEY, false},
        {Qt::Key_Home, "", HOME_KEY, false},
        {Qt::Key_PageUp, "", PAGE_UP_KEY, false},
        {Qt::Key_PageDown, "", PAGE_DOWN_KEY, false},
        {Qt::Key_Delete, "\x7f", DELETE_KEY, true},
        {Qt::Key_End, "", END_KEY, false},
        {Qt::Key_F1, "", F1_KEY, false},
        {Qt::Key_F8, "", F8_KEY, false},
        {Qt::Key_F15, "", F15_KEY, false},
        {Qt::Key_Shift, "", 0, false},
    };
    for (const SpecialCase& c : cases) {
        std::vector<int> codes;
        std::vector<int> types;
        guitest::onGuiThread([&] {
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
            QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier, c.text);
            QApplication::sendEvent(widget, &press);
            QApplication::sendEvent(widget, &release);
        });
        // Reading into a GKeyEvent gives direct access to getKey(), so numeric codes are compared
        // rather than the printed form used elsewhere.
        GKeyEvent e;
        while (getNextEvent(e)) {
            codes.push_back(e.getKey());
            types.push_back(e.getEventType());
        }
        const std::vector<int> expectedTypes =
            c.typed ? std::vector<int>{KEY_PRESSED, KEY_TYPED, KEY_RELEASED}
                    : std::vector<int>{KEY_PRESSED, KEY_RELEASED};
        EXPECT_EQ(types, expectedTypes) << "Qt key " << c.key;
        // One copy of the code is expected per record: Escape needs three, for pressed, typed and
        // released, and Home needs two.
        EXPECT_EQ(codes, std::vector<int>(expectedTypes.size(), c.code)) << "Qt key " << c.key;
    }
}

// The release has empty text, and Key_B alone cannot tell 'b' from 'B', so the reported 'b' has to
// come from the earlier press.
TEST_F(QtInput, ReleaseWithoutTextReportsThePressedCode) {
    auto posted = postedBy([](QWidget* w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, "");
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    });
    EXPECT_EQ(posted,
              (std::vector<std::string>{"GKeyEvent:KEY_PRESSED('b')", "GKeyEvent:KEY_TYPED('b')",
                                        "GKeyEvent:KEY_RELEASED('b')"}));
}

// Mouse and key records must carry the same bits. The last case combines two modifiers and adds
// KeypadModifier, which must contribute nothing.
TEST_F(QtInput, QtModifiersBecomeTheRecordsBits) {
    struct ModifierCase {
        Qt::KeyboardModifiers qt;
        int bits;
    };
    const ModifierCase cases[] = {
        {Qt::NoModifier, 0},
        {Qt::ShiftModifier, SHIFT_DOWN},
        {Qt::ControlModifier, CTRL_DOWN},
        {Qt::MetaModifier, META_DOWN},
        {Qt::AltModifier, ALT_DOWN},
        {Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier, SHIFT_DOWN | ALT_DOWN},
    };
    for (const ModifierCase& c : cases) {
        guitest::onGuiThread([&] {
            QTest::mouseClick(widget, Qt::LeftButton, c.qt, {20, 30});
            // The text stays "z" under every modifier, so a KEY_TYPED record is expected in each
            // case.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, c.qt, "z");
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, c.qt, "z");
            QApplication::sendEvent(widget, &release);
        });
        int records = 0;
        GEvent e;
        while (getNextEvent(e)) {
            EXPECT_EQ(e.getModifiers(), c.bits) << e.toString() << " with Qt " << c.qt;
            records++;
        }
        // The count guards the loop above, which would pass without checking anything if the queue
        // were empty.
        EXPECT_EQ(records, 6);  // pressed, released, clicked; pressed, typed, released
    }
}

// Nothing is read from the queue until the end, so isKeyDown must change when input is delivered,
// not when a program fetches the event.
TEST_F(QtInput, KeyIsDownBetweenItsPressAndRelease) {
    // Each event is handled on the GUI thread before send returns, so the following isKeyDown call
    // sees its effect.
    auto send = [&](QEvent::Type type, Qt::Key key, const QString& text, bool repeat = false) {
        guitest::onGuiThread([&] {
            QKeyEvent event(type, key, Qt::NoModifier, text, repeat);
            QApplication::sendEvent(widget, &event);
        });
    };
    // Two keys are held at once to show that they are tracked separately: releasing w later must
    // leave the left arrow down.
    send(QEvent::KeyPress, Qt::Key_Left, "");
    send(QEvent::KeyPress, Qt::Key_W, "w");
    EXPECT_TRUE(isKeyDown(LEFT_ARROW_KEY));
    EXPECT_TRUE(isKeyDown('w'));
    // A held key can produce release and press pairs flagged as auto-repeat. Such a release must
    // not count as letting go; w goes up only at the unflagged release below.
    send(QEvent::KeyRelease, Qt::Key_W, "w", true);  // auto-repeat
    EXPECT_TRUE(isKeyDown('w'));
    send(QEvent::KeyPress, Qt::Key_W, "w", true);
    send(QEvent::KeyRelease, Qt::Key_W, "w");
    EXPECT_FALSE(isKeyDown('w'));
    EXPECT_TRUE(isKeyDown(LEFT_ARROW_KEY));
    send(QEvent::KeyRelease, Qt::Key_Left, "");
    EXPECT_FALSE(isKeyDown(LEFT_ARROW_KEY));
    // The queue outlives this fixture, so the records left unread here are removed before another
    // test runs.
    drainQueue();
}

}  // namespace
