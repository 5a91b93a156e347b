// drawing-sequence: seeded random sequences of every drawing operation the
// window offers, flushes among them, for the checks that each flush shows the buffer.
#pragma once

#include <QImage>

#include <functional>
#include <random>
#include <string>
#include <vector>

class GWindow;

namespace drawingsequence {

/// The window the sequences are made for, in window pixels.
constexpr int kWidth = 340;
constexpr int kHeight = 180;

/// The square the sequences' painter draws over every flush, in green, as left, top, side.
constexpr int kOverlayLeft = 300;
constexpr int kOverlayTop = 140;
constexpr int kOverlaySide = 25;

/// One operation of a sequence.
struct Step {
    enum Kind { Draw, Flush, PainterOn, PainterOff };
    Kind kind;
    std::string text;  // the call as a program would write it
    std::function<void(GWindow&)> run;
};

/// Writes the image and picture files the sequences draw into images/ and
/// Pictures/ under the working directory.
void writeImageFiles();

/// The painter of the sequences: the overlay square, the graphics state kept as it was.
void overlay(GWindow& view);

/// The buffer as the window should show it: with the overlay square over it while the painter is
/// set.
QImage expectedWindow(const QImage& buffer, bool painterOn);

/// The sequences that once left drawn pixels off the screen, each ending in a flush.
std::vector<std::vector<Step>> fixedCases();

/// `count` random steps from `seed`, ending in a flush; the same seed gives the same steps.
std::vector<Step> randomSequence(unsigned seed, int count);

/// The steps as lines of text, for a failure message.
std::string describe(const std::vector<Step>& steps, size_t from, size_t to);

}  // namespace drawingsequence
