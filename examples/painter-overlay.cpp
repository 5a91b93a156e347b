// painter-overlay: an animation drawn into the buffer frame by frame, with a
// painter that draws a frame counter over the window after every flush.
#include <atomic>
#include <string>

#include "gwindow.h"

namespace {

constexpr double kWidth = 400;
constexpr double kHeight = 300;
constexpr double kBall = 30;
constexpr int kFrames = 150;

std::atomic<int> framesShown{0};

// Runs on the GUI thread inside each flush; its drawing never enters the buffer.
void frameCounter(GWindow& view) {
    int frame = ++framesShown;
    view.setColor("black");
    view.fillRect(kWidth - 110, 6, 100, 22);
    view.setColor("white");
    view.setFont("Courier-Bold-14");
    view.drawString("flush " + std::to_string(frame), kWidth - 104, 22);
}

void drawFrame(GWindow& window, double x, double y) {
    window.setColor("light gray");
    window.fillRect(0, 0, kWidth - 1, kHeight - 1);
    window.setColor("#2222aa");
    window.drawRect(0, 0, kWidth - 1, kHeight - 1);
    window.setColor("red");
    window.fillOval(x, y, kBall, kBall);
}

}  // namespace

int Main() {
    GWindow window(kWidth, kHeight);
    window.setWindowTitle("Nuvik painter overlay");
    window.setPainter(frameCounter);
    double x = 20, y = 40, dx = 4, dy = 3;
    for (int frame = 0; frame < kFrames; frame++) {
        drawFrame(window, x, y);
        pause(16);  // shows the frame, then the painter draws over it
        if (x + dx < 0 || x + dx + kBall >= kWidth) dx = -dx;
        if (y + dy < 0 || y + dy + kBall >= kHeight) dy = -dy;
        x += dx;
        y += dy;
    }
    return 0;
}
