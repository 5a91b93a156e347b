// queue-test: the event queue's order, drops and wake-ups, click detection
// and key records from the portable handlers, and the key-code table.
#include "gevents.h"

#include "eventqueue-inspector.h"
#include "geventqueue.h"
#include "gwindow.h"

#include "errortest.h"
#include "eventtexts.h"
#include "testtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>  // setenv
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using nuvik::MouseKind;
using std::chrono::milliseconds;

// waitForClick needs a window to click; these tests post the clicks themselves.
class AWindowToClick {
  public:
    // Points the global currentWindow at the member view, so waitForClick finds a window for as
    // long as this object lives. The destructor must set it back to null, because view dies with
    // the object and the tests that expect no window read the same global.
    AWindowToClick() { currentWindow = &view; }
    ~AWindowToClick() { currentWindow = nullptr; }
    // A copy would have its own view, and destroying that copy would null currentWindow while the
    // first object still needs it.
    AWindowToClick(const AWindowToClick&) = delete;
    AWindowToClick& operator=(const AWindowToClick&) = delete;

  private:
    GWindow view{-1};
};

// postEvent, the polls and drainQueue all work on one shared queue, so a test has to take
// everything it posts or the rest would turn up in a later test.
TEST(EventQueue, GeneralPollTakesEventsOldestFirst) {
    postEvent(GMouseEvent(MOUSE_MOVED, nullptr, 1, 2));
    postEvent(GKeyEvent(KEY_TYPED, nullptr, 'q'));
    postEvent(GTimerEvent(TIMER_TICKED));
    EXPECT_EQ(drainQueue(),
              (std::vector<std::string>{"GMouseEvent:MOUSE_MOVED(1, 2)", "GKeyEvent:KEY_TYPED('q')",
                                        "GTimerEvent:TIMER_TICKED()"}));
}

// A failed poll returns false and must not overwrite its argument, so the records start out with
// values that a cleared or default record would not print.
TEST(EventQueue, PollOnAnEmptyQueueLeavesTheArgumentAlone) {
    GEvent general = GTimerEvent(TIMER_TICKED);
    EXPECT_FALSE(getNextEvent(general));
    EXPECT_EQ(general.toString(), "GTimerEvent:TIMER_TICKED()");

    GMouseEvent mouse(MOUSE_PRESSED, nullptr, 4, 5);
    EXPECT_FALSE(getNextEvent(mouse));
    EXPECT_EQ(mouse.toString(), "GMouseEvent:MOUSE_PRESSED(4, 5)");
}

// The poll for a mouse event drops the two ticks, returns the click at (9, 8) and stops there, so
// the key event behind it is still queued.
TEST(EventQueue, TypedPollDropsOtherClassesOnTheWay) {
    postEvent(GTimerEvent(TIMER_TICKED));
    postEvent(GTimerEvent(TIMER_TICKED));
    postEvent(GMouseEvent(MOUSE_CLICKED, nullptr, 9, 8));
    postEvent(GKeyEvent(KEY_TYPED, nullptr, 'z'));
    GMouseEvent mouse;
    ASSERT_TRUE(getNextEvent(mouse));
    EXPECT_EQ(mouse.toString(), "GMouseEvent:MOUSE_CLICKED(9, 8)");
    EXPECT_EQ(drainQueue(), std::vector<std::string>{"GKeyEvent:KEY_TYPED('z')"});

    // With no mouse event to find, the poll drops both ticks before it returns false. The failed
    // search therefore still empties the queue, while mouse keeps the click from the earlier poll.
    postEvent(GTimerEvent(TIMER_TICKED));
    postEvent(GTimerEvent(TIMER_TICKED));
    EXPECT_FALSE(getNextEvent(mouse));
    EXPECT_EQ(mouse.toString(), "GMouseEvent:MOUSE_CLICKED(9, 8)");
    EXPECT_TRUE(drainQueue().empty());
}

// Each typed wait and poll returns the first event of its class and drops
// the others before it.
template <typename T>
void expectTypedTakesSkipOthers(const GEvent& wanted, const GEvent& other) {
    // The order is tick, other, wanted, other: the wait has to drop the first two, take the third
    // and leave the fourth. Neither other nor the tick may be of class T, or the wait would return
    // too early, so this helper cannot be used for GTimerEvent.
    postEvent(GTimerEvent(TIMER_TICKED));
    postEvent(other);
    postEvent(wanted);
    postEvent(other);
    T waited;
    waitForEvent(waited);
    EXPECT_EQ(waited.toString(), wanted.toString());
    T polled;
    // Only the trailing other is left, so the poll drops it and reports that nothing was found.
    EXPECT_FALSE(getNextEvent(polled));
    EXPECT_TRUE(drainQueue().empty());

    // Reuses polled after its failed poll, to show that a later success still fills it.
    postEvent(other);
    postEvent(wanted);
    ASSERT_TRUE(getNextEvent(polled));
    EXPECT_EQ(polled.toString(), wanted.toString());
}

TEST(EventQueue, EachTypedFormTakesOnlyItsClass) {
    const GKeyEvent key(KEY_PRESSED, nullptr, 'k');
    const GMouseEvent mouse(MOUSE_DRAGGED, nullptr, 3, 3);
    expectTypedTakesSkipOthers<GMouseEvent>(mouse, key);
    expectTypedTakesSkipOthers<GKeyEvent>(key, mouse);
    expectTypedTakesSkipOthers<GActionEvent>(GActionEvent(ACTION_PERFORMED, nullptr, "OK"), key);
    expectTypedTakesSkipOthers<GWindowEvent>(GWindowEvent(WINDOW_CLOSING, nullptr), mouse);
}

TEST(EventQueueWakeUp, WaiterSleepingOnAnEmptyQueueWakesOnPost) {
    // The delay gives the main thread time to block in waitForEvent before the post, so the
    // wake-up is exercised and not just the pick-up of an event already queued.
    std::thread poster([] {
        std::this_thread::sleep_for(milliseconds(100));
        postEvent(GKeyEvent(KEY_TYPED, nullptr, 'w'));
    });
    GEvent e;
    waitForEvent(e);
    poster.join();
    EXPECT_EQ(e.toString(), "GKeyEvent:KEY_TYPED('w')");
}

TEST(EventQueueWakeUp, NoEventIsLostOrReorderedBetweenTwoThreads) {
    // Each event carries its sequence number as its x coordinate, which lets the taker recognise a
    // gap or a swap.
    constexpr int kEvents = 20000;
    std::thread poster([] {
        for (int i = 0; i < kEvents; i++) {
            postEvent(GMouseEvent(MOUSE_MOVED, nullptr, i, 0));
            // Bursts and pauses, so the taker both finds events queued and
            // has to sleep on the semaphore.
            if (i % 1000 == 0) std::this_thread::sleep_for(milliseconds(2));
        }
    });
    int expected = 0;
    // Event n must have x equal to n. If event 7 were lost, x would be 8 while expected is 7, the
    // loop would stop, and the check against kEvents would show 7 instead of 20000.
    for (; expected < kEvents; expected++) {
        GMouseEvent e;
        waitForEvent(e);
        if (e.getX() != expected) break;
    }
    // The join comes before the last check, so the poster has finished and any surplus event is
    // already queued when drainQueue looks.
    poster.join();
    EXPECT_EQ(expected, kEvents);
    EXPECT_TRUE(drainQueue().empty());
}

// On the program's clock the waiter lets the lock go to look for a tick before
// it sleeps: an event posted just then must still wake it. Each event is posted
// the moment the one before is taken, so the posts fall on that step; a lost
// wake-up shows as an event that waits until the next post frees it.
TEST(EventQueueWakeUp, EventPostedWhileTheWaiterLooksForATickWakesIt) {
    setenv("NUVIK_PAUSE_SCALE", "0", 1);
    constexpr int kEvents = 20000;
    const auto patience = std::chrono::seconds(5 * testtime::factor());
    std::atomic<int> taken{0};
    int lost = 0;
    std::thread poster([&] {
        for (int i = 0; i < kEvents; i++) {
            postEvent(GMouseEvent(MOUSE_MOVED, nullptr, i, 0));
            const auto until = std::chrono::steady_clock::now() + patience;
            while (lost == 0 && taken.load() <= i) {  // after a loss, the rest go at once
                if (std::chrono::steady_clock::now() > until) {
                    lost++;
                    postEvent(GMouseEvent(MOUSE_MOVED, nullptr, -1, 0));  // frees the waiter
                    break;
                }
                std::this_thread::yield();
            }
        }
    });
    while (taken.load() < kEvents) {
        GMouseEvent e;
        waitForEvent(e);
        if (e.getX() >= 0) taken++;
    }
    poster.join();
    unsetenv("NUVIK_PAUSE_SCALE");
    EXPECT_EQ(lost, 0) << "events that woke nobody";
    drainQueue();
}

TEST(EventQueueWakeUp, WaitForClickDropsEverythingElseAndKeepsWaiting) {
    AWindowToClick window;
    // Written by the main thread and read by the user thread, so it is atomic: a plain bool would
    // be a data race.
    std::atomic<bool> returned{false};
    std::thread user([&] {
        postEvent(GMouseEvent(MOUSE_MOVED, nullptr, 1, 1));
        postEvent(GMouseEvent(MOUSE_PRESSED, nullptr, 2, 2));
        postEvent(GTimerEvent(TIMER_TICKED));
        postEvent(GMouseEvent(MOUSE_RELEASED, nullptr, 2, 2));
        std::this_thread::sleep_for(milliseconds(150));
        // By now the four events before the pause have been queued for 150 ms, time enough for a
        // wait that accepted a press or release as a click to have returned.
        EXPECT_FALSE(returned) << "returned without a click";
        postEvent(GMouseEvent(MOUSE_CLICKED, nullptr, 30, 40));
        postEvent(GMouseEvent(MOUSE_MOVED, nullptr, 5, 5));
    });
    GMouseEvent click;
    waitForClick(click);
    returned = true;
    // The move to (5, 5) is posted after the click, possibly after the wait has returned. Joining
    // first makes sure it is in the queue for the last check.
    user.join();
    EXPECT_EQ(click.toString(), "GMouseEvent:MOUSE_CLICKED(30, 40)");
    EXPECT_EQ(drainQueue(), std::vector<std::string>{"GMouseEvent:MOUSE_MOVED(5, 5)"});
}

using WaitForClickWithoutWindow = CatchableErrors;

// No click can ever come: the wait says so instead of blocking for good.
TEST_F(WaitForClickWithoutWindow, ReportsThatAWindowIsNeeded) {
    const std::string expected =
        "waitForClick: there is no graphics window to click; create a GWindow first";
    // Both forms, with and without a record to fill, must give the same message. No AWindowToClick
    // may be alive here, or the call would block instead.
    EXPECT_EQ(errorMessageOf([] { waitForClick(); }), expected);
    GMouseEvent click;
    EXPECT_EQ(errorMessageOf([&] { waitForClick(click); }), expected);
}

TEST(EventQueueWakeUp, ProcessEndsWhileTheProgramWaits) {
    // Quitting the application ends the process while the program thread
    // may be blocked in a wait; the exit must not hang on the queue's state.
    EXPECT_EXIT(
        {
            std::thread waiter([] {
                GEvent e;
                // Nothing is posted in the child process, so this thread is still blocked here
                // when exit runs.
                waitForEvent(e);
            });
            waiter.detach();
            std::this_thread::sleep_for(milliseconds(100));
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

struct MouseInput {
    MouseKind kind;
    double x, y;
};

// The posted list is complete and in order, so a missing click and an unwanted one both fail the
// case. The label names the case in the failure message.
struct ClickCase {
    const char* label;
    std::vector<MouseInput> inputs;
    std::vector<std::string> posted;
};

TEST(MouseHandler, PostsRecordsAndDetectsClicks) {
    const MouseKind DOWN = MouseKind::DOWN, UP = MouseKind::UP, DRAG = MouseKind::DRAGGED;
    const ClickCase cases[] = {
        {"same point",
         {{DOWN, 10, 10}, {UP, 10, 10}},
         {"GMouseEvent:MOUSE_PRESSED(10, 10)", "GMouseEvent:MOUSE_RELEASED(10, 10)",
          "GMouseEvent:MOUSE_CLICKED(10, 10)"}},
        {"one pixel right",
         {{DOWN, 10, 10}, {UP, 11, 10}},
         {"GMouseEvent:MOUSE_PRESSED(10, 10)", "GMouseEvent:MOUSE_RELEASED(11, 10)",
          "GMouseEvent:MOUSE_CLICKED(11, 10)"}},
        {"one pixel up and left",
         {{DOWN, 10, 10}, {UP, 9, 9}},
         {"GMouseEvent:MOUSE_PRESSED(10, 10)", "GMouseEvent:MOUSE_RELEASED(9, 9)",
          "GMouseEvent:MOUSE_CLICKED(9, 9)"}},
        {"two pixels right",
         {{DOWN, 10, 10}, {UP, 12, 10}},
         {"GMouseEvent:MOUSE_PRESSED(10, 10)", "GMouseEvent:MOUSE_RELEASED(12, 10)"}},
        {"two pixels down",
         {{DOWN, 10, 10}, {UP, 10, 12}},
         {"GMouseEvent:MOUSE_PRESSED(10, 10)", "GMouseEvent:MOUSE_RELEASED(10, 12)"}},
        {"drag and back",
         {{DOWN, 10, 10}, {DRAG, 30, 30}, {DRAG, 10, 10}, {UP, 10, 10}},
         {"GMouseEvent:MOUSE_PRESSED(10, 10)", "GMouseEvent:MOUSE_DRAGGED(30, 30)",
          "GMouseEvent:MOUSE_DRAGGED(10, 10)", "GMouseEvent:MOUSE_RELEASED(10, 10)"}},
        {"release without press", {{UP, 10, 10}}, {"GMouseEvent:MOUSE_RELEASED(10, 10)"}},
        {"second button pressed",
         {{DOWN, 10, 10}, {DOWN, 10, 10}, {UP, 10, 10}, {UP, 10, 10}},
         {"GMouseEvent:MOUSE_PRESSED(10, 10)", "GMouseEvent:MOUSE_PRESSED(10, 10)",
          "GMouseEvent:MOUSE_RELEASED(10, 10)", "GMouseEvent:MOUSE_CLICKED(10, 10)",
          "GMouseEvent:MOUSE_RELEASED(10, 10)"}},
    };
    for (const ClickCase& c : cases) {
        nuvik::events::resetState();  // no press pending, nothing queued
        for (const MouseInput& in : c.inputs)
            nuvik::mouseEventHandler(in.kind, in.x, in.y);
        EXPECT_EQ(drainQueue(), c.posted) << c.label;
    }
}

TEST(MouseHandler, LastMouseEventIsTheReleaseNeverTheClick) {
    EXPECT_FALSE(nuvik::lastMouseEventForTesting());
    nuvik::mouseEventHandler(MouseKind::DOWN, 5, 6);
    nuvik::mouseEventHandler(MouseKind::UP, 5, 6);
    EXPECT_EQ(nuvik::lastMouseEventForTesting().toString(), "GMouseEvent:MOUSE_RELEASED(5, 6)");
    AWindowToClick window;
    GMouseEvent click;
    waitForClick(click);
    EXPECT_EQ(click.getX(), 5);
    EXPECT_EQ(click.getY(), 6);
}

TEST(KeyHandler, PressTypesCharactersAndReleaseOnlyReleases) {
    nuvik::keyEventHandler(true, 'a', true);
    nuvik::keyEventHandler(false, 'a', true);
    nuvik::keyEventHandler(true, LEFT_ARROW_KEY, false);
    nuvik::keyEventHandler(true, RETURN_KEY, true);
    EXPECT_EQ(drainQueue(), (std::vector<std::string>{
                                "GKeyEvent:KEY_PRESSED('a')", "GKeyEvent:KEY_TYPED('a')",
                                "GKeyEvent:KEY_RELEASED('a')", "GKeyEvent:KEY_PRESSED('\\0')",
                                "GKeyEvent:KEY_PRESSED('\\0')", "GKeyEvent:KEY_TYPED('\\0')"}));
}

// Real input's records carry the modifiers held, through a general copy and back.
TEST(InputHandlers, RecordsCarryTheModifiersHeld) {
    nuvik::mouseEventHandler(MouseKind::MOVED, 200, 200);
    drainQueue();
    nuvik::mouseEventHandler(MouseKind::DOWN, 10, 10, SHIFT_DOWN);
    nuvik::mouseEventHandler(MouseKind::UP, 10, 10, SHIFT_DOWN | CTRL_DOWN);
    nuvik::keyEventHandler(true, 'x', true, ALT_DOWN | META_DOWN);
    nuvik::keyEventHandler(false, 'x', true);
    const std::pair<std::string, int> expected[] = {
        {"GMouseEvent:MOUSE_PRESSED(10, 10)", SHIFT_DOWN},
        {"GMouseEvent:MOUSE_RELEASED(10, 10)", SHIFT_DOWN | CTRL_DOWN},
        {"GMouseEvent:MOUSE_CLICKED(10, 10)", SHIFT_DOWN | CTRL_DOWN},
        {"GKeyEvent:KEY_PRESSED('x')", ALT_DOWN | META_DOWN},
        {"GKeyEvent:KEY_TYPED('x')", ALT_DOWN | META_DOWN},
        {"GKeyEvent:KEY_RELEASED('x')", 0},
    };
    for (const auto& [text, modifiers] : expected) {
        GEvent e;
        ASSERT_TRUE(getNextEvent(e));
        EXPECT_EQ(e.toString(), text);
        EXPECT_EQ(e.getModifiers(), modifiers) << text;
        const int viewed = e.getEventClass() == MOUSE_EVENT ? GMouseEvent(e).getModifiers()
                                                            : GKeyEvent(e).getModifiers();
        EXPECT_EQ(viewed, modifiers) << text;
    }
}

// The table is there to give each of the 31 special keys one platform
// identifier ('k', 's', the virtual key code, 0): every special key code comes
// from exactly one virtual key, a few well-known keys from theirs, and no
// other value gives a key.
TEST(KeyCodes, SpecialKeyIdentifiersMapToTheTableAndNothingElseDoes) {
    auto identifier = [](int virtualKeyCode) { return 0x6B730000 + 256 * virtualKeyCode; };
    std::map<int, int> virtualKeyOf;  // special key code -> the virtual key giving it
    for (int virtualKeyCode = 0; virtualKeyCode < 256; ++virtualKeyCode) {
        const int key = convertKeyCode(identifier(virtualKeyCode));
        if (key == 0) continue;
        EXPECT_TRUE(key >= ESCAPE_KEY && key <= F15_KEY) << "virtual key " << virtualKeyCode;
        EXPECT_TRUE(virtualKeyOf.emplace(key, virtualKeyCode).second)
            << "key " << key << " from virtual keys " << virtualKeyOf[key] << " and "
            << virtualKeyCode;
    }
    EXPECT_EQ(virtualKeyOf.size(), static_cast<std::size_t>(F15_KEY - ESCAPE_KEY + 1));
    const std::pair<int, int> wellKnown[] = {{53, ESCAPE_KEY},      {36, RETURN_KEY},
                                             {123, LEFT_ARROW_KEY}, {126, UP_ARROW_KEY},
                                             {122, F1_KEY},         {111, F12_KEY}};
    for (const auto& [virtualKeyCode, key] : wellKnown)
        EXPECT_EQ(convertKeyCode(identifier(virtualKeyCode)), key) << virtualKeyCode;

    // Character codes, other bytes around a virtual key, and the bare prefix.
    const int unknown[] = {65,
                           0,
                           -1,
                           256,
                           0x6B730000,
                           identifier(53) + 1,
                           identifier(53) - 256 * 256,
                           0x6A730000 + 256 * 53,
                           identifier(0x141)};
    for (int code : unknown)
        EXPECT_EQ(convertKeyCode(code), 0) << std::hex << code;
}

}  // namespace
