// Pauses and interval timers at NUVIK_PAUSE_SCALE=0: a pause returns without
// its wait yet shows its own frame, and timers keep their count and their
// pace against the pauses.
#include <QImage>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "gevents.h"
#include "gwindow.h"
#include "pixels.h"

namespace {

// Before main reads the settings (a test's environment cannot carry two
// variables through test discovery).
const bool scaled = setenv("NUVIK_PAUSE_SCALE", "0", 1) == 0;

// The colour each flush showed, noted by a painter from the buffer it copied.
std::mutex shownMutex;
std::vector<int>& shownColours = *new std::vector<int>;

void noteShownColour(GWindow& view) {
    std::lock_guard<std::mutex> lock(shownMutex);
    const int colour = view.getPixel(30, 20);
    if (shownColours.empty() || shownColours.back() != colour) shownColours.push_back(colour);
}

using PauseScaleTest = GraphicsTest;

TEST_F(PauseScaleTest, EachShortenedPauseShowsItsOwnFrame) {
    ASSERT_TRUE(scaled);
    GWindow window(60, 40);
    window.setPainter(noteShownColour);
    const int colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xABCDEF};
    std::vector<int> drawn;
    for (int round = 0; round < 40; round++) {
        drawn.push_back(colours[round % 5]);
        window.setColor(convertRGBToColor(drawn.back()));
        window.fillRect(0, 0, 59, 39);
        pause(60000);
    }
    std::lock_guard<std::mutex> lock(shownMutex);
    std::vector<int> shown = shownColours;
    if (!shown.empty() && shown.front() == 0xFFFFFF)
        shown.erase(shown.begin());  // the first showing
    EXPECT_EQ(shown, drawn);
}

// Waiting for a tick takes no time either, and the count holds: a pause far
// longer than every interval left brings no tick past it.
TEST_F(PauseScaleTest, ATimerKeepsItsCount) {
    GWindow window(60, 40);
    startIntervalTimer(60000, 5);  // five minutes of ticks at scale 1
    for (int tick = 0; tick < 5; tick++) {
        GEvent event;
        waitForEvent(event);
        ASSERT_EQ(event.getEventClass(), TIMER_EVENT);
    }
    pause(3600000);
    GEvent extra;
    EXPECT_FALSE(getNextEvent(extra)) << "a tick past the count";
}

// Ticks keep their pace against the pauses: a 100 ms timer ticks once in
// every five pauses of 20 ms, as at scale 1, whatever the real time taken.
TEST_F(PauseScaleTest, TicksKeepTheirPaceAgainstPauses) {
    GWindow window(60, 40);
    startIntervalTimer(100);
    int ticks = 0;
    for (int frame = 0; frame < 50; frame++) {
        pause(20);
        GEvent event;
        while (getNextEvent(event))
            ticks += event.getEventClass() == TIMER_EVENT;
    }
    stopIntervalTimer();
    EXPECT_EQ(ticks, 10);
}

// The program's own work between pauses takes no time on its clock, so a
// tick lands after the same pause in every run, however busy the machine:
// here each pause ends half a millisecond short of a tick, and work as long
// as four of them follows it.
TEST_F(PauseScaleTest, WorkBetweenPausesMovesNoTick) {
    GWindow window(60, 40);
    startIntervalTimer(100);
    std::vector<int> ticksAfterPauses;
    for (int frame = 0; frame < 8; frame++) {
        pause(frame % 2 == 0 ? 99.5 : 0.5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        GEvent event;
        int ticks = 0;
        while (getNextEvent(event))
            ticks += event.getEventClass() == TIMER_EVENT;
        ticksAfterPauses.push_back(ticks);
    }
    stopIntervalTimer();
    EXPECT_EQ(ticksAfterPauses, (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1}));
}

// A program that polls without pausing still sees the ticks come, at their
// real pace.
TEST_F(PauseScaleTest, PollingWithoutPausesSeesTicks) {
    GWindow window(60, 40);
    startIntervalTimer(20, 3);
    int ticks = 0;
    GEvent event;
    while (ticks < 3) {
        if (getNextEvent(event)) ticks += event.getEventClass() == TIMER_EVENT;
    }
    EXPECT_EQ(ticks, 3);
}

}  // namespace
