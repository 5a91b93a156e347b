// window-input-test: input through QTest on the real graphics window reaches
// the program thread's waits, carrying the window; waits show the drawing.
#include "gevents.h"
#include "gwindow.h"

#include "gwindow-qt.h"
#include "shownwidget.h"
#include "guitest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <string>
#include <thread>

namespace {

// The click is tested from both sides: queued before anyone waits, then made by a second thread
// while this one is inside a wait.
TEST(GraphicsWindowInput, ClickRecordsCarryTheWindowAndEndWaitForClick) {
    GWindow gw(200, 100);
    QWidget* widget = shownGraphicsWidget();
    ASSERT_NE(widget, nullptr);

    guitest::onGuiThread([&] { QTest::mouseClick(widget, Qt::LeftButton, {}, {30, 40}); });
    // One click must arrive as exactly these records in this order. Each turn takes a single
    // event, so an extra or missing record would shift the rest and fail the type check.
    const MouseEventType expected[] = {MOUSE_PRESSED, MOUSE_RELEASED, MOUSE_CLICKED};
    for (MouseEventType type : expected) {
        GMouseEvent e;
        waitForEvent(e);
        EXPECT_EQ(e.getEventType(), type);
        EXPECT_EQ(e.getX(), 30);
        EXPECT_EQ(e.getY(), 40);
        EXPECT_EQ(e.getWindow(), &gw);
    }

    // A click made while the program waits wakes it.
    std::thread user([&] {
        // The pause gives the main thread time to enter waitForClick, so the click has to wake a
        // wait that is already under way.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        guitest::onGuiThread([&] {
            // The move, and the press and release of the click itself, come before the
            // MOUSE_CLICKED record. The wait has to pass over them and end with (150, 90), not
            // (70, 20).
            QTest::mouseMove(widget, {70, 20});
            QTest::mouseClick(widget, Qt::LeftButton, {}, {150, 90});
        });
    });
    GMouseEvent click;
    waitForClick(click);
    // The thread's lambdas hold references to locals of this test, and destroying a std::thread
    // that is still joinable ends the program, so the join comes before leaving the scope.
    user.join();
    EXPECT_EQ(click.toString(), "GMouseEvent:MOUSE_CLICKED(150, 90)");
    EXPECT_EQ(click.getWindow(), &gw);
}

TEST(GraphicsWindowInput, KeysOnTheWindowBecomeKeyEvents) {
    GWindow gw(200, 100);
    QWidget* widget = shownGraphicsWidget();
    ASSERT_NE(widget, nullptr);

    // Both keys are sent before the first wait, so six events queue up and must come out in the
    // order they were made.
    guitest::onGuiThread([&] {
        QTest::keyClick(widget, Qt::Key_X);
        QTest::keyClick(widget, Qt::Key_Escape);
    });
    // Each key gives a press, a typed and a release record, Escape included. Key_X without Shift
    // reports the lower-case 'x'.
    const std::pair<KeyEventType, int> expected[] = {
        {KEY_PRESSED, 'x'},        {KEY_TYPED, 'x'},        {KEY_RELEASED, 'x'},
        {KEY_PRESSED, ESCAPE_KEY}, {KEY_TYPED, ESCAPE_KEY}, {KEY_RELEASED, ESCAPE_KEY}};
    for (auto [type, key] : expected) {
        GKeyEvent e;
        waitForEvent(e);
        EXPECT_EQ(e.getEventType(), type);
        EXPECT_EQ(e.getKey(), key);
        EXPECT_EQ(e.getWindow(), &gw);
    }
}

// Shift let go before the key: the release's own text is the unshifted
// character, and for some keys Qt names another key. The release still
// reports the code of its press.
TEST(GraphicsWindowInput, ReleaseReportsThePressCodeWhateverTheModifiersDid) {
    GWindow gw(200, 100);
    QWidget* widget = shownGraphicsWidget();
    ASSERT_NE(widget, nullptr);

    struct ShiftedKey {
        quint32 scanCode;  // 0: a platform without scan codes
        Qt::Key pressedKey;
        const char* pressedText;
        Qt::Key releasedKey;
        const char* releasedText;
        int code;
    };
    // In the second row the key changes from Key_Exclam to Key_1, so only scan code 10 ties the
    // release to its press. In the third the scan code is 0 and the key, the same both times, has
    // to do it.
    const ShiftedKey keys[] = {
        {38, Qt::Key_A, "A", Qt::Key_A, "a", 'A'},
        {10, Qt::Key_Exclam, "!", Qt::Key_1, "1", '!'},
        {0, Qt::Key_B, "B", Qt::Key_B, "b", 'B'},
    };
    for (const ShiftedKey& key : keys) {
        guitest::onGuiThread([&] {
            // Building the events by hand lets the key, text and modifiers of the release differ
            // from those of the press.
            QKeyEvent press(QEvent::KeyPress, key.pressedKey, Qt::ShiftModifier, key.scanCode, 0, 0,
                            QString::fromLatin1(key.pressedText));
            QKeyEvent release(QEvent::KeyRelease, key.releasedKey, Qt::NoModifier, key.scanCode, 0,
                              0, QString::fromLatin1(key.releasedText));
            // sendEvent delivers at once and leaves ownership with the caller, so events on the
            // stack are fine here; postEvent would need them on the heap.
            QCoreApplication::sendEvent(widget, &press);
            QCoreApplication::sendEvent(widget, &release);
        });
        for (KeyEventType type : {KEY_PRESSED, KEY_TYPED, KEY_RELEASED}) {
            GKeyEvent e;
            waitForEvent(e);
            EXPECT_EQ(e.getEventType(), type);
            EXPECT_EQ(e.getKey(), key.code) << key.pressedText << " " << type;
        }
    }
}

// The window losing the focus lets go of its keys: their releases go elsewhere.
TEST(GraphicsWindowInput, FocusLossLetsHeldKeysGo) {
    GWindow gw(200, 100);
    QWidget* widget = shownGraphicsWidget();
    ASSERT_NE(widget, nullptr);
    guitest::onGuiThread([&] {
        widget->activateWindow();
        widget->setFocus();
        // A press with no release, so the key counts as held until something else lets it go.
        QTest::keyPress(widget, Qt::Key_Up);
    });
    EXPECT_TRUE(isKeyDown(UP_ARROW_KEY));
    guitest::onGuiThread([&] {
        // No key release is sent, so the focus event alone must clear the held state.
        QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(widget, &focusOut);
    });
    EXPECT_FALSE(isKeyDown(UP_ARROW_KEY));
    GKeyEvent e;
    // Empties the queue of the key's events so that none is left over for a later reader.
    while (getNextEvent(e)) {
    }
}

TEST(GraphicsWindowInput, WaitingShowsWhatWasDrawn) {
    GWindow gw(200, 100);
    ASSERT_NE(shownGraphicsWidget(), nullptr);
    gw.setColor("RED");
    gw.fillRect(10, 10, 20, 20);
    // Read after the drawing and before the wait, so that a higher count later means a flush
    // happened since.
    const int flushesBefore = nuvik::flushCount();

    // Gives waitForEvent something to return, as no input is made in this test.
    postEvent(GTimerEvent(TIMER_TICKED));
    GEvent e;
    waitForEvent(e);
    QImage window;
    ASSERT_TRUE(guitest::waitUntil([&] {
        window = nuvik::windowSnapshot();
        return nuvik::flushCount() > flushesBefore;
    }));
    // The mask drops the alpha byte. Pixel (15, 15) lies inside the square that runs from 10 to 30
    // on both axes.
    EXPECT_EQ(window.pixel(15, 15) & 0xFFFFFF, 0xFF0000u);
}

}  // namespace
