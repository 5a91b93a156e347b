// frames-scenes: the scenes both programs of the frames benchmark draw, so the
// Nuvik program and the bare Qt one do the same work.
#pragma once

#include <cstdlib>
#include <string>

namespace frames {

constexpr int kWidth = 504;
constexpr int kHeight = 504;
constexpr int kSmallFrames = 10000;
constexpr int kFullFrames = 300;
constexpr int kCircles = 1000;
constexpr int kSquareSide = 20;
constexpr int kCircleSide = 16;

// The first frame's rectangle, in window pixels; the driver looks at its middle.
constexpr int kFirstLeft = 100;
constexpr int kFirstTop = 80;
constexpr int kFirstSide = 60;
constexpr int kFirstRgb = 0xFF0000;

// Where the window's content starts on the screen.
constexpr int kWindowLeft = 0;
constexpr int kWindowTop = 60;

const char* const kTextLine = "1000 circles and one line of text, frame after frame";

struct Spot {
    int x;
    int y;
};

// The moved square's top-left corner in frame `i`.
inline Spot squareAt(int i) {
    return {(i * 7) % (kWidth - kSquareSide), (i * 3) % (kHeight - kSquareSide)};
}

// Circle `c` of frame `i`.
inline Spot circleAt(int i, int c) {
    return {(c * 37 + i * 5) % (kWidth - kCircleSide), (c * 53 + i * 3) % (kHeight - kCircleSide)};
}

inline std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace frames
