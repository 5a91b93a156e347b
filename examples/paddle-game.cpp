// paddle-game: a ball bounces off the walls and a paddle moved with the held
// left and right arrow keys; each bounce plays a sound beside the game, so
// the ball never stops for it. Three missed balls or Escape end the game.
#include "gevents.h"
#include "gwindow.h"
#include "sound.h"

#include <iostream>

namespace {

constexpr double kWidth = 400;
constexpr double kHeight = 300;
constexpr double kBallSize = 14;
constexpr double kPaddleWidth = 70;
constexpr double kPaddleHeight = 10;
constexpr double kPaddleY = kHeight - 30;
constexpr double kPaddleSpeed = 6;
constexpr double kFrameMilliseconds = 16;
constexpr int kLives = 3;

struct Ball {
    double x = kWidth / 2, y = 40, dx = 3, dy = 4;
};

// Moves the paddle while an arrow key is held, keeping it inside the window.
void movePaddle(double& paddleX) {
    if (isKeyDown(LEFT_ARROW_KEY)) paddleX -= kPaddleSpeed;
    if (isKeyDown(RIGHT_ARROW_KEY)) paddleX += kPaddleSpeed;
    if (paddleX < 0) paddleX = 0;
    if (paddleX > kWidth - kPaddleWidth) paddleX = kWidth - kPaddleWidth;
}

// Moves the ball one frame; returns true when it bounced off a wall or the
// paddle, and counts the paddle's hits.
bool moveBall(Ball& ball, double paddleX, int& hits) {
    ball.x += ball.dx;
    ball.y += ball.dy;
    bool bounced = false;
    if (ball.x < 0 || ball.x > kWidth - kBallSize) {
        ball.dx = -ball.dx;
        bounced = true;
    }
    if (ball.y < 0) {
        ball.dy = -ball.dy;
        bounced = true;
    }
    bool overPaddle = ball.x + kBallSize >= paddleX && ball.x <= paddleX + kPaddleWidth;
    bool atPaddle = ball.y + kBallSize >= kPaddleY && ball.y + kBallSize <= kPaddleY + ball.dy;
    if (ball.dy > 0 && overPaddle && atPaddle) {
        ball.dy = -ball.dy;
        bounced = true;
        hits++;
    }
    return bounced;
}

void drawFrame(GWindow& gw, const Ball& ball, double paddleX, int lives) {
    gw.clear();
    gw.setColor("#2222aa");
    gw.fillOval(ball.x, ball.y, kBallSize, kBallSize);
    gw.setColor("DARK_GRAY");
    gw.fillRect(paddleX, kPaddleY, kPaddleWidth, kPaddleHeight);
    gw.drawString("Lives: " + std::to_string(lives), 10, 20);
}

}  // namespace

int Main() {
    GWindow gw(kWidth, kHeight);
    gw.setWindowTitle("Paddle game");
    std::cout << "Hold the left and right arrow keys to move the paddle; Escape ends the game."
              << std::endl;
    Ball ball;
    double paddleX = (kWidth - kPaddleWidth) / 2;
    int lives = kLives;
    int hits = 0;
    while (lives > 0 && !isKeyDown(ESCAPE_KEY)) {
        movePaddle(paddleX);
        if (moveBall(ball, paddleX, hits)) startNamedSound("beep.wav");
        if (ball.y > kHeight) {
            lives--;
            ball = Ball();
        }
        drawFrame(gw, ball, paddleX, lives);
        pause(kFrameMilliseconds);
    }
    std::cout << "Game over: the paddle hit the ball " << hits << " times." << std::endl;
    return 0;
}
