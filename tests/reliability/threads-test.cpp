// threads-test: the hand-offs between the program thread and the GUI thread under load:
// the event queue fed from several threads, the flush against drawing, the interval timer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "error.h"
#include "gui-stall.h"
#include "geventqueue.h"
#include "gevents.h"
#include "guitest.h"
#include "guithread.h"
#include "gwindow.h"

namespace {

using Clock = std::chrono::steady_clock;

// Posts `count` key events numbered 0 to count - 1 for `key`, from the calling thread.
void postNumberedKeys(int key, int count) {
    for (int i = 0; i < count; i++)
        postEvent(GKeyEvent(KEY_TYPED, nullptr, key * 100000 + i));
}

TEST(EventQueueUnderThreads, EveryEventArrivesOnceAndInEachPostersOrder) {
    constexpr int kPerPoster = 20000;
    constexpr int kMoves = 20000;
    // Two plain threads post keys while the GUI thread's mouse handler posts moves.
    std::thread first(postNumberedKeys, 1, kPerPoster);
    std::thread second(postNumberedKeys, 2, kPerPoster);
    nuvik::runOnGuiThread([] {
        for (int x = 0; x < kMoves; x++)
            nuvik::mouseEventHandler(nuvik::MouseKind::MOVED, x, 1);
    });

    int nextKey[3] = {0, 0, 0};
    int nextMove = 0;
    for (int taken = 0; taken < 2 * kPerPoster + kMoves; taken++) {
        GEvent e;
        // Alternate between the blocking wait and the poll, which race the posters differently.
        if (taken % 2 == 0) {
            waitForEvent(e);
        } else {
            while (!getNextEvent(e))
                std::this_thread::yield();
        }
        if (e.getEventClass() == MOUSE_EVENT) {
            GMouseEvent move(e);
            ASSERT_EQ(move.getX(), nextMove) << "a move lost, doubled or out of order";
            nextMove++;
        } else {
            ASSERT_EQ(e.getEventClass(), KEY_EVENT);
            int key = GKeyEvent(e).getKey();
            int poster = key / 100000;
            ASSERT_TRUE(poster == 1 || poster == 2);
            ASSERT_EQ(key % 100000, nextKey[poster]) << "a key lost, doubled or out of order";
            nextKey[poster]++;
        }
    }
    first.join();
    second.join();
    GEvent extra;
    EXPECT_FALSE(getNextEvent(extra)) << "an event arrived twice: " << extra.toString();
    EXPECT_EQ(nextMove, kMoves);
}

// The painter: draws, measures text and changes colour at every flush, on the GUI thread.
std::atomic<int> paints{0};

void busyPainter(GWindow& gw) {
    int n = paints.fetch_add(1);
    gw.setColor(n % 2 == 0 ? "red" : "#2222AA");
    gw.drawLine(0, 0, 50, 50);
    double width = gw.getStringWidth("painted");
    gw.drawString("painted", 5, 90 - gw.getFontAscent());
    gw.fillRect(60, 10, width / 4, 8);
}

TEST(FlushAgainstDrawing, PainterAndProgramThreadDrawTogetherWithoutDeadlock) {
    _errorsAreCatchable = true;
    paints = 0;
    GWindow gw(300, 200);
    gw.setPainter(busyPainter);
    const char* colours[] = {"black", "green", "#FF00FF", "light gray"};
    auto end = Clock::now() + std::chrono::seconds(2);
    int frames = 0;
    while (Clock::now() < end || paints < 20) {
        gw.setColor(colours[frames % 4]);
        gw.fillRect(frames % 250, 20, 40, 40);
        gw.setFont(frames % 2 == 0 ? "Courier-Bold-14" : "Courier-Plain-9");
        double width = gw.getStringWidth("frame");
        gw.drawString("frame", 10, 150);
        gw.drawRect(10, 160, width, gw.getFontHeight());
        gw.repaint();
        if (++frames % 500 == 0) pause(1);  // a pause flushes and lets the painter in too
        ASSERT_LT(Clock::now(), end + std::chrono::seconds(60)) << "the painter stopped running";
    }
    gw.setPainter(nullptr);
    EXPECT_GE(paints.load(), 20);
    EXPECT_GT(frames, 100);
}

TEST(IntervalTimerUnderThreads, OneMillisecondTicksArriveExactlyOnce) {
    constexpr int kTicks = 1500;
    std::atomic<bool> running{true};
    long stall = 0;
    std::thread pinger([&] { stall = reliability::longestGuiStall(running); });
    startIntervalTimer(1, kTicks);
    int ticks = 0;
    while (ticks < kTicks) {
        GEvent e;
        waitForEvent(e);
        ASSERT_EQ(e.getEventClass(), TIMER_EVENT);
        ticks++;
    }
    // The count is used up: no tick may follow.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    GEvent extra;
    EXPECT_FALSE(getNextEvent(extra)) << "a tick after the count: " << extra.toString();
    running = false;
    pinger.join();
    EXPECT_GE(stall, 0) << "the GUI thread stopped answering";
    std::printf("longest GUI stall while ticking: %ld ms\n", stall);
}

TEST(IntervalTimerUnderThreads, RestartingAndStoppingFromTheProgramThreadRaceNoTick) {
    // Each restart replaces the running timer; a replaced timer must post nothing more.
    for (int round = 0; round < 200; round++) {
        startIntervalTimer(1, 3);
        if (round % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
        if (round % 2 == 0) stopIntervalTimer();
    }
    stopIntervalTimer();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    GEvent e;
    while (getNextEvent(e))
        ASSERT_EQ(e.getEventClass(), TIMER_EVENT);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(getNextEvent(e)) << "a stopped timer ticked";
}

}  // namespace
