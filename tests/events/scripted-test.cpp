// scripted-test: a script's steps reach the queue, the held keys, the
// pointer and standard input's lines as the program's clock reaches them.
// Each test runs in a process of its own, as ctest runs them, so the
// program's clock and the queue start afresh.
#include "gevents.h"

#include "eventhooks.h"
#include "geventqueue.h"
#include "gwindow.h"
#include "programclock.h"
#include "runsettings.h"
#include "scriptedinput.h"

#include "eventtexts.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Tests run side by side as processes of their own: each writes a file of its own.
void loadScript(const std::string& text) {
    static int written = 0;
    const std::string path = testing::TempDir() + "/script-" + std::to_string(getpid()) + "-" +
                             std::to_string(++written) + ".txt";
    std::ofstream(path) << text;
    ASSERT_EQ(nuvik::scriptedinput::load(path), "");
    std::remove(path.c_str());
}

std::string nextEventText() {
    GEvent e;
    waitForEvent(e);
    return e.toString();
}

TEST(ScriptedInput, StepsHappenWhenTheClockReachesThem) {
    loadScript(
        "100 mouse move 10 20\n200 mouse click 30 40\n300 key press LEFT\n+100 key release LEFT\n");
    EXPECT_TRUE(drainQueue().empty()) << "nothing is due at 0";
    EXPECT_EQ(getMouseX(), -1);

    nuvik::programclock::skip(150);  // a pause of 150 ms
    EXPECT_EQ(drainQueue(), std::vector<std::string>{"GMouseEvent:MOUSE_MOVED(10, 20)"});
    EXPECT_EQ(getMouseX(), 10);
    EXPECT_EQ(getMouseY(), 20);

    // A wait skips to the next step.
    EXPECT_EQ(nextEventText(), "GMouseEvent:MOUSE_PRESSED(30, 40)");
    EXPECT_EQ(drainQueue(), (std::vector<std::string>{"GMouseEvent:MOUSE_RELEASED(30, 40)",
                                                      "GMouseEvent:MOUSE_CLICKED(30, 40)"}));
    EXPECT_EQ(nuvik::programclock::now(), 200);
    EXPECT_EQ(nextEventText(), "GKeyEvent:KEY_PRESSED('\\0')");
    EXPECT_TRUE(isKeyDown(LEFT_ARROW_KEY));
    EXPECT_TRUE(nuvik::scriptedinput::running());
    EXPECT_EQ(nextEventText(), "GKeyEvent:KEY_RELEASED('\\0')");
    EXPECT_FALSE(isKeyDown(LEFT_ARROW_KEY));
    EXPECT_EQ(nuvik::programclock::now(), 400);
    EXPECT_FALSE(nuvik::scriptedinput::running());
}

TEST(ScriptedInput, TypedLinesComeInTheirTurnAfterTheStepsBeforeThem) {
    loadScript("0 line first\n100 mouse click 1 1\n200 line second\n300 key type z\n");
    EXPECT_EQ(nuvik::scriptedinput::nextTypedLine(), "first\n");
    EXPECT_TRUE(drainQueue().empty());
    EXPECT_EQ(nuvik::scriptedinput::nextTypedLine(), "second\n");
    EXPECT_EQ(nuvik::programclock::now(), 200);
    EXPECT_EQ(drainQueue().size(), 3u) << "the click came before the line";
    EXPECT_EQ(nuvik::scriptedinput::nextTypedLine(), std::nullopt);
    EXPECT_TRUE(nuvik::scriptedinput::eventsAhead());
}

TEST(ScriptedInput, TicksOnTheProgramClockAndStepsInterleaveInTimeOrder) {
    setenv("NUVIK_PAUSE_SCALE", "0", 1);
    ASSERT_EQ(nuvik::runsettings::pauseScale(), 0);
    loadScript("150 mouse move 1 1\n200 mouse move 2 2\n250 mouse move 3 3\n");
    startIntervalTimer(100, 3);
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i)
        seen.push_back(nextEventText());
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "GTimerEvent:TIMER_TICKED()", "GMouseEvent:MOUSE_MOVED(1, 1)",
                        "GTimerEvent:TIMER_TICKED()", "GMouseEvent:MOUSE_MOVED(2, 2)",
                        "GMouseEvent:MOUSE_MOVED(3, 3)", "GTimerEvent:TIMER_TICKED()"}));

    // A pause over several steps and ticks posts them all, still in order.
    loadScript("350 mouse move 4 4\n360 mouse move 5 5\n");
    startIntervalTimer(55, 2);  // ticks at 355 and 410
    nuvik::programclock::skip(500);
    EXPECT_EQ(drainQueue(), (std::vector<std::string>{
                                "GMouseEvent:MOUSE_MOVED(4, 4)", "GTimerEvent:TIMER_TICKED()",
                                "GMouseEvent:MOUSE_MOVED(5, 5)", "GTimerEvent:TIMER_TICKED()"}));
}

GWindow* theWindow() {
    static GWindow view{-1};
    return &view;
}
void repaintNothing() {}

TEST(ScriptedInput, AHeadlessClickWaitTakesTheScriptsClickThenClicksAtOnceWhenItIsUsedUp) {
    nuvik::runsettings::setHeadless(true);
    nuvik::setEventWindowHooks(theWindow, repaintNothing);
    loadScript("10 key type a\n20 mouse move 7 8\n30 mouse click 5 6\n40 key type b\n");
    GMouseEvent click;
    waitForClick(click);
    EXPECT_EQ(click.toString(), "GMouseEvent:MOUSE_CLICKED(5, 6)");
    waitForClick(click);  // drops the key's events, then finds no more input
    EXPECT_EQ(click.toString(), "GMouseEvent:MOUSE_CLICKED(0, 0)");
    EXPECT_EQ(getMouseX(), 5) << "the made-up click moves no pointer";
    nuvik::setEventWindowHooks(nullptr, nullptr);
}

TEST(Pointer, FollowsTheMouseHandlersInputFromMinusOne) {
    EXPECT_EQ(getMouseX(), -1);
    EXPECT_EQ(getMouseY(), -1);
    nuvik::MouseEventHandler(nuvik::MouseKind::MOVED, 12, 34);
    EXPECT_EQ(getMouseX(), 12);
    EXPECT_EQ(getMouseY(), 34);
    nuvik::MouseEventHandler(nuvik::MouseKind::DRAGGED, 56, 78);
    nuvik::MouseEventHandler(nuvik::MouseKind::UP, 57, 79);
    EXPECT_EQ(getMouseX(), 57);
    EXPECT_EQ(getMouseY(), 79);
    postEvent(GMouseEvent(MOUSE_MOVED, nullptr, 1, 1));  // a program's own record
    EXPECT_EQ(getMouseX(), 57);
}

}  // namespace
