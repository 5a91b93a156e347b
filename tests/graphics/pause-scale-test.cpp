// Pauses and interval timers at NUVIK_PAUSE_SCALE=0: a pause returns without
// its wait yet shows its own frame, and timers keep their count and their
// pace against the pauses.
#include <QImage>

#include <cstdlib>
#include <mutex>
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
    EXPECT_GE(ticks, 10);
    EXPECT_LE(ticks, 11) << "the real time of 50 frames adds at most one tick";
}

}  // namespace
