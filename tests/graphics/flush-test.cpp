// Flushes of the changed boxes only: after each flush the window, as grabbed
// and as the screen shows it, is the whole buffer, whatever the draws were.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <functional>
#include <vector>

#include "gwindow.h"
#include "pixels.h"

namespace {

// Coordinates in the steps below are tied to this size, such as the line ending at (159, 60) and
// the outline drawn 159 by 119 from the corner, so changing it means changing them too.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// GUI thread: what the widget paints from scratch.
QImage grabbedWidget() {
    // grab() renders the widget anew instead of reading the screen, so it tests the paint code
    // apart from what the screen already holds. Widgets belong to the GUI thread, hence the
    // onGuiThread call around it.
    return asPixels(nuvik::graphicsWidget()->grab().toImage());
}

// fillRect includes its far edge, so this covers x 70 to 82 and y 50 to 62; the tests' later draws
// and probes rely on that place.
void greenSquare(GWindow& view) {
    view.setColor("green");
    view.fillRect(70, 50, 12, 12);
}

// Gives each test one window and a running count of flushes. Every repaint, here or in a test
// body, must be paired with exactly one increment of the count, or the wait is for the wrong
// flush.
class FlushTest : public GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        window = new GWindow(kWidth, kHeight);  // one window per process: never freed
    }

    // Repaints and expects the window, grabbed and on the screen, to be the buffer.
    void expectWindowIsTheBuffer(const char* step) {
        window->repaint();
        // A failed ASSERT leaves only this helper; the calling test goes on with its next step.
        ASSERT_FALSE(windowAfterFlushes(++flushes).isNull()) << step;
        // Reading the buffer also brings it level with the frame just shown, so a test of drawing
        // without that read has to call repaint itself.
        QImage reference = asPixels(buffer());
        // The start value -1 cannot pass for zero differing pixels if the comparison never runs.
        int grabbed = -1;
        guitest::onGuiThread([&] { grabbed = differingPixels(grabbedWidget(), reference).pixels; });
        EXPECT_EQ(grabbed, 0) << step << ": grabbed widget";
        int shown = -1;
        // The paint of the flushed boxes follows the flush; wait for it.
        guitest::waitUntil([&] {
            // Kept outside the lambda so that a wait that ends without a match still reports the
            // last count.
            shown = screenDifference(reference).pixels;
            return shown == 0;
        });
        EXPECT_EQ(shown, 0) << step << ": screen";
    }

    GWindow* window = nullptr;
    int flushes = 0;
};

// The steps build on one another: pixels, colour, font and line width carry over, and each step is
// flushed alone so that a missed box is reported under its name.
TEST_F(FlushTest, SmallDrawsShowTheSameWindowAsAWholeCopy) {
    struct Step {
        const char* name;
        std::function<void(GWindow&)> draw;
    };
    const Step steps[] = {
        {"a square", [](GWindow& w) { w.fillRect(10, 10, 20, 20); }},
        {"the square moved",
         [](GWindow& w) {
             // White erases x and y 10 to 30, and blue then covers x from 14 and y from 12. The
             // strip at x 10 to 13 changes only through the white draw, so both boxes must be
             // flushed.
             w.setColor("white");
             w.fillRect(10, 10, 20, 20);
             w.setColor("blue");
             w.fillRect(14, 12, 20, 20);
         }},
        {"curves and lines",
         [](GWindow& w) {
             w.setColor("red");
             w.drawOval(40, 5, 30, 20);
             w.fillOval(75, 5, 17, 23);
             // From 45 degrees a sweep of 200 ends at 245 and passes 90 and 180, so the curve
             // reaches beyond the box of its two end points.
             w.drawArc(100, 5, 30, 30, 45, 200);
             w.fillArc(130, 10, 25, 25, -30, 120);
             w.drawLine(0, 119, 159, 60);
             // A vertical line spans no width between its ends, yet its pixels must still be
             // flushed.
             w.drawLine(3, 40, 3, 90);
         }},
        {"polygons",
         [](GWindow& w) {
             Vector<GPoint> star;
             // Negative and fractional corners put pixels left of the given offset: at 60 the star
             // spans x 50 to 90.
             for (GPoint p : {GPoint(0, 0), GPoint(20, 30), GPoint(-10, 12), GPoint(30, 12),
                              GPoint(-0.5, 29.5)})
                 star.add(p);
             w.setColor("magenta");
             w.fillPolygon(star, 60, 70);
             w.drawPolygon(star, 110, 70);
         }},
        {"text, then other text over it",
         [](GWindow& w) {
             w.setColor("black");
             w.setFont("Times-Italic-22");
             // Slanted letters and descenders can paint outside the box given by baseline and
             // advance width.
             w.drawString("fly Wq", 10, 100);
             w.setFont("Courier-Bold-14");
             w.drawString("jJ", 90, 45);
         }},
        {"thick lines",
         [](GWindow& w) {
             w.setColor("green");
             w.setLineWidth(4);
             // A stroke 4 wide spreads about 2 pixels to either side of the line, so the changed
             // box must be larger than the end points' box.
             w.drawLine(20, 30, 60, 47);
             w.drawRect(100, 8, 20, 12);
         }},
        {"thick curves",
         [](GWindow& w) {
             Vector<GPoint> triangle;
             for (GPoint p : {GPoint(0, 0), GPoint(25, 5), GPoint(8, 20)})
                 triangle.add(p);
             w.setLineWidth(5);
             w.drawOval(10, 60, 30, 18);
             w.drawArc(60, 60, 30, 30, 20, 140);
             w.drawPolygon(triangle, 110, 80);
             // Width is part of the carried state; the outline in the next step is meant to be
             // thin.
             w.setLineWidth(1);
         }},
        {"boxes at the edges",
         [](GWindow& w) {
             w.setColor("orange");
             // Only x and y 0 to 5 of this square lie inside the window, so its box has to be
             // clipped.
             w.fillRect(-5, -5, 10, 10);
             w.fillRect(155, 115, 10, 10);
             w.drawRect(0, 0, 159, 119);
         }},
        {"many scattered dots",
         [](GWindow& w) {
             w.setColor("cyan");
             // The products modulo 150 and 110 scatter the dots, (0, 0), (37, 53), (74, 106) and
             // so on, giving one flush many separate boxes.
             for (int i = 0; i < 40; i++)
                 w.fillRect((i * 37) % 150, (i * 53) % 110, 1, 1);
         }},
        {"cleared, then one dot",
         [](GWindow& w) {
             // Clearing changes every pixel, so the flush must not shrink to the single pixel
             // drawn after it.
             w.clear();
             w.fillRect(80, 60, 0, 0);
         }},
    };
    for (const Step& step : steps) {
        step.draw(*window);
        expectWindowIsTheBuffer(step.name);
    }
}

TEST_F(FlushTest, DrawingsOfSeveralUnflushedStepsAllReachTheWindow) {
    window->fillRect(5, 5, 10, 10);
    // Neither this pause nor the measuring below may lose the boxes gathered so far; all three
    // squares wait for one flush.
    pause(0);
    window->fillRect(100, 80, 10, 10);
    window->getStringWidth("measuring draws nothing");
    window->setColor("red");
    window->fillRect(30, 90, 4, 4);
    expectWindowIsTheBuffer("two draws, one flush");
}

// A flush of the whole window may hand the buffer's pixels to the window;
// the drawing after it must still build on the frame just shown.
TEST_F(FlushTest, DrawingAfterAWholeWindowFlushBuildsOnThatFrame) {
    window->setColor("red");
    window->fillRect(10, 10, 9, 9);
    expectWindowIsTheBuffer("a red square");
    window->clear();
    window->setColor("blue");
    window->fillRect(50, 10, 9, 9);
    window->repaint();  // without reading the buffer, which would bring it level
    ASSERT_FALSE(windowAfterFlushes(++flushes).isNull());

    window->setColor("green");
    window->fillRect(90, 10, 9, 9);
    // White at (15, 15) and blue at (55, 15) together show that the buffer caught up with the
    // flushed frame instead of keeping the one with the red square.
    QImage drawn = buffer();
    EXPECT_EQ(windowPixel(drawn, 15, 15), 0xFFFFFF) << "the square cleared away";
    EXPECT_EQ(windowPixel(drawn, 55, 15), 0x0000FF);
    EXPECT_EQ(windowPixel(drawn, 95, 15), 0x00FF00);
    expectWindowIsTheBuffer("a green square beside it");

    window->clear();
    window->fillRect(130, 10, 9, 9);
    window->repaint();
    ASSERT_FALSE(windowAfterFlushes(++flushes).isNull());
    window->clear();  // the older frame the buffer may hold must not come back
    window->fillRect(10, 50, 9, 9);
    drawn = buffer();
    // Blue here would come from two frames back, green at (135, 15) from the frame just flushed.
    EXPECT_EQ(windowPixel(drawn, 55, 15), 0xFFFFFF);
    EXPECT_EQ(windowPixel(drawn, 135, 15), 0xFFFFFF);
    EXPECT_EQ(windowPixel(drawn, 15, 55), 0x00FF00);
    expectWindowIsTheBuffer("cleared after a whole-window flush");
    window->setPainter(greenSquare);
    window->repaint();
    ASSERT_FALSE(windowAfterFlushes(++flushes).isNull());
    window->setPainter(nullptr);
    // Nothing is drawn after the painter goes, so the flush itself must restore the pixels under
    // its square.
    expectWindowIsTheBuffer("after a painter");
}

TEST_F(FlushTest, FlushAfterAPainterCopiesTheWholeWindowAgain) {
    window->fillRect(5, 5, 10, 10);
    window->setPainter(greenSquare);
    window->repaint();
    QImage shown = windowAfterFlushes(++flushes);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(windowPixel(shown, 75, 55), 0x00FF00);

    window->setPainter(nullptr);
    // Its box, x 140 to 143, misses the overlay, so copying that box alone would leave the green
    // square showing.
    window->fillRect(140, 100, 3, 3);  // far from the overlay
    expectWindowIsTheBuffer("painter removed");
}

}  // namespace
