// animation: a ball bounces inside the window; each frame is drawn into the
// buffer and shown by pause, which flushes and then waits.
#include "gwindow.h"

#include <iostream>

namespace {

constexpr double kWidth = 400;
constexpr double kHeight = 300;
constexpr double kBallSize = 40;
constexpr int kFrames = 150;
constexpr double kFrameMilliseconds = 20;

// Moves one coordinate by its velocity, reversing the velocity at either wall.
void bounce(double& position, double& velocity, double limit) {
    position += velocity;
    if (position < 0 || position > limit) {
        velocity = -velocity;
        position += 2 * velocity;
    }
}

}  // namespace

int Main() {
    GWindow gw(kWidth, kHeight);
    gw.setWindowTitle("Animation");
    double x = 10, y = 10, dx = 5, dy = 3;
    for (int frame = 0; frame < kFrames; frame++) {
        gw.clear();
        gw.setColor("light gray");
        gw.drawRect(0, 0, kWidth - 1, kHeight - 1);
        gw.setColor("#2222aa");
        gw.fillOval(x, y, kBallSize, kBallSize);
        pause(kFrameMilliseconds);
        bounce(x, dx, kWidth - kBallSize - 1);
        bounce(y, dy, kHeight - kBallSize - 1);
    }
    std::cout << "The ball bounced for " << kFrames << " frames." << std::endl;
    return 0;
}
