// nuvik-frames: the Nuvik side of the frames benchmark, an ordinary program
// whose scene (first, small or full) and result file come from the environment.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <string>

#include "frames-scenes.h"
#include "guithread.h"   // runOnGuiThread
#include "gwindow-qt.h"  // the flush and paint counts, and waits for them
#include "gwindow.h"

namespace {

using Clock = std::chrono::steady_clock;

// True when each frame waits for its paint; otherwise a frame waits only for
// its flush to have copied it, and the next one is drawn while it is painted.
bool waitForPaint() {
    static const bool strict = frames::environment("FRAMES_WAIT") == "paint";
    return strict;
}

// How long a frame may take to be shown before the run gives up, with no result.
constexpr std::chrono::milliseconds kFrameLimit{10000};

void requireShown(bool shown) {
    if (shown) return;
    std::fputs("nuvik-frames: a frame was not shown within 10 s\n", stderr);
    std::_Exit(1);
}

// Asks for a flush of this frame and waits until it has been taken. The
// thread blocks meanwhile: a thread that spins with sched_yield pushes its own
// turn back at every call, and on a loaded machine then waits for busy
// threads for up to a tenth of a second.
void showFrame() {
    int flushed = nuvik::flushCount();
    int painted = nuvik::paintCount();
    repaint();
    requireShown(nuvik::waitForFlushCount(flushed + 1, kFrameLimit));
    if (waitForPaint()) requireShown(nuvik::waitForPaintCount(painted + 1, kFrameLimit));
}

// Waits until the last frame's paint is over: the GUI thread paints within
// the flush, so a call posted after it runs after the paint.
void finishPainting() {
    auto reached = std::make_shared<std::promise<void>>();
    std::future<void> done = reached->get_future();
    nuvik::runOnGuiThread([reached] { reached->set_value(); });
    requireShown(done.wait_for(kFrameLimit) == std::future_status::ready);
}

void firstFrame(GWindow& window) {
    window.setColor("red");
    window.fillRect(frames::kFirstLeft, frames::kFirstTop, frames::kFirstSide, frames::kFirstSide);
    window.repaint();
    pause(3000);  // the driver reads the screen meanwhile
}

void smallUpdates(GWindow& window) {
    for (int i = 0; i < frames::kSmallFrames; i++) {
        frames::Spot old = frames::squareAt(i);
        frames::Spot next = frames::squareAt(i + 1);
        window.setColor("white");
        window.fillRect(old.x, old.y, frames::kSquareSide - 1, frames::kSquareSide - 1);
        window.setColor("blue");
        window.fillRect(next.x, next.y, frames::kSquareSide - 1, frames::kSquareSide - 1);
        showFrame();
    }
}

void fullFrames(GWindow& window) {
    window.setFont("Courier-Bold-16");
    for (int i = 0; i < frames::kFullFrames; i++) {
        window.clear();
        window.setColor("#2222aa");
        for (int c = 0; c < frames::kCircles; c++) {
            frames::Spot at = frames::circleAt(i, c);
            window.fillOval(at.x, at.y, frames::kCircleSide - 1, frames::kCircleSide - 1);
        }
        window.setColor("black");
        window.drawString(frames::kTextLine, 10, frames::kHeight - 10);
        showFrame();
    }
}

}  // namespace

void Main() {
    std::string scene = frames::environment("FRAMES_SCENE");
    GWindow window(frames::kWidth, frames::kHeight);
    if (scene == "first") {
        firstFrame(window);
    } else {
        showFrame();  // the window is up before the clock starts
        auto start = Clock::now();
        int count = 0;
        if (scene == "small") {
            smallUpdates(window);
            count = frames::kSmallFrames;
        } else {
            fullFrames(window);
            count = frames::kFullFrames;
        }
        finishPainting();
        std::chrono::duration<double> seconds = Clock::now() - start;
        std::ofstream(frames::environment("FRAMES_RESULT"))
            << count << " " << seconds.count() << "\n";
    }
    exitGraphics();
}
