// web-frames: full frames per second, the frames benchmark's full scene (1000
// circles and a line of text, the whole window each frame), each frame shown
// before the next is drawn. Built for the browser and for the desktop, so
// that bench/web/web-figures.py can set the two side by side. Run with
// NUVIK_PAUSE_SCALE=0: each pause then waits only for its frame's showing.
#include <chrono>
#include <cstdio>

#include "frames/frames-scenes.h"
#include "gwindow.h"

namespace {

void drawFrame(GWindow& window, int i) {
    window.clear();
    window.setColor("#2222aa");
    for (int c = 0; c < frames::kCircles; c++) {
        frames::Spot at = frames::circleAt(i, c);
        window.fillOval(at.x, at.y, frames::kCircleSide - 1, frames::kCircleSide - 1);
    }
    window.setColor("black");
    window.drawString(frames::kTextLine, 10, frames::kHeight - 10);
}

}  // namespace

int Main() {
    GWindow window(frames::kWidth, frames::kHeight);
    window.setFont("Courier-Bold-16");
    pause(1);  // the window is up before the clock starts
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames::kFullFrames; i++) {
        drawFrame(window, i);
        pause(1);
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("full frames per second: %.1f\n", frames::kFullFrames / seconds.count());
    std::fflush(stdout);
    return 0;
}
