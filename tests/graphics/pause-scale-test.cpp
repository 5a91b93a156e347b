// Pauses and interval timers at NUVIK_PAUSE_SCALE=0: a pause returns without
// its wait yet shows its own frame, and a repeating timer keeps repeating.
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

TEST_F(PauseScaleTest, ARepeatingTimerKeepsItsCount) {
    GWindow window(60, 40);
    startIntervalTimer(1000, 5);  // five seconds of ticks at scale 1
    int ticks = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (ticks < 5 && std::chrono::steady_clock::now() < deadline) {
        GEvent event;
        if (getNextEvent(event)) {
            ticks += event.getEventClass() == TIMER_EVENT;
        } else {
            pause(1);
        }
    }
    EXPECT_EQ(ticks, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // fifty intervals at scale 0
    GEvent extra;
    EXPECT_FALSE(getNextEvent(extra)) << "a tick past the count";
}

}  // namespace
