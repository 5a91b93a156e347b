// The facade: polar lines, the painter overlay drawn over each flush but never
// into the buffer, painters that fail, and repaint after the current window is gone.
#include <atomic>
#include <stdexcept>
#include <string>

#include "gwindow.h"
#include "pixels.h"

namespace {

// Compares two images: buffer(), which holds what the program drew, and the one windowAfterFlushes
// gives for a numbered flush, which also shows what the painter drew. The painters below draw a
// green corner at (0, 0) and count their calls in painterCalls, which the tests read once the
// flushes are through. A painter test sets its painter, asks for a repaint and then takes the
// flush by number, so a repaint added in between shifts the numbers after it. Polar lines are
// checked on the buffer alone.
constexpr int kRed = 0xFF0000;
constexpr int kGreen = 0x00FF00;

// The overlay test does not reset this, so it needs the count to be 0 when it starts; the test of
// failing painters sets it to 0 for each case.
std::atomic<int> painterCalls{0};

// The square, the line and the letter lie apart, so the test can tell which of them is missing.
// The count goes up last: a call that broke off part-way would not be counted.
void greenCorner(GWindow& view) {
    view.setColor("green");
    view.fillRect(0, 0, 9, 9);
    view.getFontAscent();  // enters the bracket again; the target must stay the screen
    view.drawLine(0, 20, 30, 20);
    view.setFont("Courier-Bold-20");
    view.drawString("W", 50, 70);
    painterCalls++;
}

// Painters that fail, each in its own way, after drawing a green corner.
void drawCornerThen(GWindow& view) {
    // Counted before anything can fail, so a painter that throws still counts as called.
    painterCalls++;
    view.setColor("green");
    view.fillRect(0, 0, 9, 9);
}
void withBadColour(GWindow& view) {
    drawCornerThen(view);
    view.setColor("no such colour");
}
void pausing(GWindow& view) {
    drawCornerThen(view);
    pause(20);  // would serve the next flush, which calls the painter again
}
// A standard exception carries a what() text, so its report gives type and text; the int thrown
// below has only its type to report.
void throwingStandard(GWindow& view) {
    drawCornerThen(view);
    throw std::range_error("frame 3 out of range");
}
void throwingInt(GWindow& view) {
    drawCornerThen(view);
    throw 42;
}

using FacadeTest = GraphicsTest;

TEST_F(FacadeTest, PolarLinesEndWhereTheyPointAndChain) {
    GWindow window(200, 200);
    window.setColor("red");
    // Angles are in degrees with 90 pointing up, while y grows downwards: 50 pixels from (100,
    // 100) end at (100, 50).
    GPoint up = window.drawPolarLine(100, 100, 50, 90);
    // The cosine of 90 degrees comes out as a tiny number instead of 0, hence the tolerance; at
    // angle 0 the end is exact.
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
    // Width 99 and height 79 reach the last column and row of the 100 by 80 window, which the
    // count of notRed below relies on.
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

TEST_F(FacadeTest, FailingPainterIsReportedAndDroppedWhileFlushesGoOn) {
    struct Case {
        void (*painter)(GWindow&);
        std::string report;
    };
    GWindow window(100, 80);
    // The window is shown (and Qt's offscreen platform warns that it cannot
    // raise it) before the first flush: only the painters' reports are caught.
    int shownAt = nuvik::flushCount() + 1;
    window.repaint();
    windowAfterFlushes(shownAt);
    for (const Case& c : {
             Case{withBadColour,
                  "Error: setColor: Undefined color - no such colour (the colour names are listed "
                  "in docs/colors.md and at convertColorToRGB in gwindow.h; or write "
                  "\"#RRGGBB\")\n"},
             Case{pausing, "Error: Cannot call pause() in a painter\n"},
             Case{throwingStandard,
                  "Error: The painter threw std::range_error: frame 3 out of range\n"},
             Case{throwingInt, "Error: The painter threw int\n"},
         }) {
        SCOPED_TRACE(c.report);
        painterCalls = 0;
        // The cases share one process, so each counts its flushes from here.
        int flushes = nuvik::flushCount();
        // Capturing spans both flushes, so a second report at the second one would fail the
        // comparison too.
        testing::internal::CaptureStderr();
        window.setPainter(c.painter);
        window.repaint();
        QImage shown = windowAfterFlushes(flushes + 1);
        window.setColor("red");  // the painter shares the graphics state
        window.fillRect(50, 50, 10, 10);
        window.repaint();
        QImage next = windowAfterFlushes(flushes + 2);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report);
        ASSERT_FALSE(next.isNull());
        EXPECT_EQ(windowPixel(shown, 4, 4), kGreen) << "drawn before the failure";
        EXPECT_EQ(windowPixel(next, 4, 4), 0xFFFFFF) << "the painter is gone";
        EXPECT_EQ(windowPixel(next, 55, 55), kRed);
        // One call over two flushes: the failed painter was not called again, and pause() did not
        // re-enter it.
        EXPECT_EQ(painterCalls, 1);
    }
}

TEST_F(FacadeTest, RepaintWorksAfterTheCurrentWindowIsGone) {
    { GWindow window(100, 80); }
    ASSERT_NE(currentWindow, nullptr);
    repaint();
    EXPECT_FALSE(windowAfterFlushes(1).isNull());
}

}  // namespace
