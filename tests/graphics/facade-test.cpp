// The facade: polar lines, the painter overlay drawn over each flush but never
// into the buffer, and repaint after the current window is gone.
#include <atomic>

#include "gwindow.h"
#include "pixels.h"

namespace {

constexpr int kRed = 0xFF0000;
constexpr int kGreen = 0x00FF00;

std::atomic<int> painterCalls{0};

void greenCorner(GWindow& view) {
    view.setColor("green");
    view.fillRect(0, 0, 9, 9);
    view.getFontAscent();  // enters the bracket again; the target must stay the screen
    view.drawLine(0, 20, 30, 20);
    view.setFont("Courier-Bold-20");
    view.drawString("W", 50, 70);
    painterCalls++;
}

void failingPainter(GWindow& view) {
    painterCalls++;
    view.setColor("no such colour");
}

// Pausing serves the GUI thread's events, a second flush among them.
void pausingPainter(GWindow& view) {
    if (painterCalls++ == 0) pause(20);
    view.setColor("green");
    view.fillRect(0, 0, 9, 9);
}

using FacadeTest = GraphicsTest;

TEST_F(FacadeTest, PolarLinesEndWhereTheyPointAndChain) {
    GWindow window(200, 200);
    window.setColor("red");
    GPoint up = window.drawPolarLine(100, 100, 50, 90);
    EXPECT_NEAR(up.getX(), 100, 1e-9);
    EXPECT_NEAR(up.getY(), 50, 1e-9);
    GPoint right = window.drawPolarLine(GPoint(100, 100), 50, 0);
    EXPECT_EQ(right, GPoint(150, 100));
    QImage image = buffer();
    EXPECT_EQ(windowPixel(image, 100, 50), kRed);
    EXPECT_EQ(windowPixel(image, 100, 75), kRed);
    EXPECT_EQ(windowPixel(image, 150, 100), kRed);
    EXPECT_EQ(windowPixel(image, 100, 49), 0xFFFFFF);
}

TEST_F(FacadeTest, PainterDrawsOverEachFlushButNeverIntoTheBuffer) {
    GWindow window(100, 80);
    window.setColor("red");
    window.fillRect(0, 0, 99, 79);
    window.setPainter(greenCorner);
    window.repaint();
    QImage shown = windowAfterFlushes(1);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(windowPixel(shown, 4, 4), kGreen);
    EXPECT_EQ(windowPixel(shown, 25, 20), kGreen) << "drawn after the painter's metric";
    EXPECT_EQ(windowPixel(shown, 50, 30), kRed);
    int textPixels = 0;
    for (const auto& [x, y] : pixelBlock(50, 50, 75, 70))
        textPixels += windowPixel(shown, x, y) != kRed;
    EXPECT_GT(textPixels, 20) << "the painter's text";
    QImage offscreen = buffer();
    EXPECT_EQ(windowPixel(offscreen, 4, 4), kRed);
    EXPECT_EQ(windowPixel(offscreen, 25, 20), kRed);
    int notRed = 0;
    for (const auto& [x, y] : pixelBlock(0, 0, 99, 79))
        notRed += windowPixel(offscreen, x, y) != kRed;
    EXPECT_EQ(notRed, 0) << "nothing of the painter's enters the buffer";

    window.setPainter(nullptr);
    window.repaint();
    shown = windowAfterFlushes(2);
    EXPECT_EQ(windowPixel(shown, 4, 4), kRed) << "the next flush copies the buffer over it";
    EXPECT_EQ(painterCalls, 1);
}

TEST_F(FacadeTest, FailingPainterIsDroppedAndFlushesGoOn) {
    GWindow window(100, 80);
    window.setPainter(failingPainter);
    window.repaint();
    ASSERT_FALSE(windowAfterFlushes(1).isNull());
    window.fillRect(0, 0, 10, 10);
    window.repaint();
    QImage shown = windowAfterFlushes(2);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(windowPixel(shown, 5, 5), 0x000000);
    EXPECT_EQ(painterCalls, 1);
}

TEST_F(FacadeTest, FlushRequestedInsideAFlushRunsAfterIt) {
    GWindow window(100, 80);
    window.setPainter(pausingPainter);
    window.repaint();
    QImage shown = windowAfterFlushes(2);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(windowPixel(shown, 4, 4), kGreen);
    EXPECT_EQ(painterCalls, 2);
}

TEST_F(FacadeTest, RepaintWorksAfterTheCurrentWindowIsGone) {
    { GWindow window(100, 80); }
    ASSERT_NE(currentWindow, nullptr);
    repaint();
    EXPECT_FALSE(windowAfterFlushes(1).isNull());
}

}  // namespace
