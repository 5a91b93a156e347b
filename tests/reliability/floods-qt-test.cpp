// floods-qt-test: floods a user or a timer can cause: 100000 mouse moves over the window
// while the program pauses, then a click; an interval timer at 1 ms for 10 seconds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "gevents.h"
#include "gui-stall.h"
#include "guitest.h"
#include "gwindow-qt.h"
#include "shownwidget.h"
#include "gwindow.h"

namespace {

// Mouse moves as the window system delivers them to the widget, one event each.
void moveAcross(QWidget* widget, int moves) {
    for (int i = 0; i < moves; i++) {
        QPointF at(i % 300, (i / 300) % 200);
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
}

TEST(Floods, ClickAfterAHundredThousandMovesDuringAPauseIsReturned) {
    GWindow gw(300, 200);
    QWidget* widget = shownGraphicsWidget();
    ASSERT_NE(widget, nullptr);
    std::atomic<bool> userDone{false};
    std::thread user([&] {
        guitest::onGuiThread([&] {
            moveAcross(widget, 100000);
            QTest::mouseClick(widget, Qt::LeftButton, {}, {150, 90});
        });
        userDone = true;
    });
    while (!userDone)
        pause(20);
    user.join();
    GMouseEvent click;
    waitForClick(click);
    EXPECT_EQ(click.toString(), "GMouseEvent:MOUSE_CLICKED(150, 90)");
    GEvent rest;
    while (getNextEvent(rest))
        ASSERT_NE(rest.getEventClass(), MOUSE_EVENT) << "a mouse event after the click";
}

TEST(Floods, OneMillisecondTimerForTenSecondsLosesAndDoublesNoTick) {
    constexpr int kTicks = 10000;  // 10 seconds at 1 ms, if the timer keeps pace
    std::atomic<bool> ticking{true};
    long stall = 0;
    std::thread pinger([&] { stall = reliability::longestGuiStall(ticking); });
    auto started = std::chrono::steady_clock::now();
    startIntervalTimer(1, kTicks);
    for (int ticks = 0; ticks < kTicks; ticks++) {
        GEvent e;
        waitForEvent(e);
        ASSERT_EQ(e.getEventClass(), TIMER_EVENT);
    }
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    GEvent extra;
    EXPECT_FALSE(getNextEvent(extra)) << "a tick beyond the count: " << extra.toString();
    ticking = false;
    pinger.join();
    EXPECT_GE(stall, 0) << "the GUI thread stopped answering";
    std::printf("%d ticks in %lld ms; longest GUI stall %ld ms\n", kTicks,
                static_cast<long long>(took.count()), stall);
}

}  // namespace
