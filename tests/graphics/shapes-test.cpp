// Shapes in the offscreen buffer: the pixel-box rule, rounding, lines, ovals,
// arcs and polygons, read back pixel by pixel.
#include <QImage>

#include "pixels.h"
#include "gwindow.h"

namespace {

constexpr int kRed = 0xFF0000;

class ShapesTest : public GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        window = new GWindow(200, 150);  // one window per process: never freed
        window->clear();
        window->setColor("red");
    }
    GWindow* window = nullptr;
};

TEST_F(ShapesTest, BufferHasTheScreensPixelRatio) {
    QImage image = buffer();
    qreal ratio = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                      ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                      : 1.0;
    EXPECT_EQ(image.devicePixelRatio(), ratio);
    EXPECT_EQ(image.width(), 200 * ratio);
}

TEST_F(ShapesTest, RectangleOutlineSpansWidthPlusOneColumns) {
    window->drawRect(10, 10, 20, 5);
    PixelSet expected = pixelBlock(10, 10, 30, 15);
    for (const auto& inner : pixelBlock(11, 11, 29, 14))
        expected.erase(inner);
    EXPECT_EQ(paintedPixels(buffer()), expected);
}

TEST_F(ShapesTest, FilledRectangleCoversThePixelBoxInPenColour) {
    window->fillRect(10, 10, 20, 5);
    QImage image = buffer();
    EXPECT_EQ(paintedPixels(image), pixelBlock(10, 10, 30, 15));  // 21 x 6 pixels
    EXPECT_EQ(windowPixel(image, 10, 10), kRed);
    EXPECT_EQ(windowPixel(image, 30, 15), kRed);
}

TEST_F(ShapesTest, CoordinatesRoundHalfUpEachOnItsOwn) {
    window->fillRect(0.5, 0.49, 2, 2);
    EXPECT_EQ(paintedPixels(buffer()), pixelBlock(1, 0, 3, 2));
}

TEST_F(ShapesTest, LineIncludesBothEndPixels) {
    struct Case {
        double x0, y0, x1, y1;
    };
    for (Case c : {Case{5, 5, 5, 5}, Case{3, 7, 12, 7}, Case{40, 30, 40, 10}, Case{20, 20, 50, 41},
                   Case{90, 10, 60, 60}}) {
        window->clear();
        window->drawLine(c.x0, c.y0, c.x1, c.y1);
        QImage image = buffer();
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1);
        EXPECT_EQ(windowPixel(image, int(c.x0), int(c.y0)), kRed);
        EXPECT_EQ(windowPixel(image, int(c.x1), int(c.y1)), kRed);
        PixelSet painted = paintedPixels(image);
        for (const auto& [x, y] : painted) {
            EXPECT_GE(x, std::min(c.x0, c.x1));
            EXPECT_LE(x, std::max(c.x0, c.x1));
            EXPECT_GE(y, std::min(c.y0, c.y1));
            EXPECT_LE(y, std::max(c.y0, c.y1));
        }
    }
    window->clear();
    window->drawLine(5, 5, 5, 5);
    EXPECT_EQ(paintedPixels(buffer()), pixelBlock(5, 5, 5, 5));
}

TEST_F(ShapesTest, OvalStaysInsideItsPixelBoxAndTouchesEachSide) {
    for (bool filled : {false, true}) {
        window->clear();
        if (filled) {
            window->fillOval(20, 10, 40, 30);
        } else {
            window->drawOval(20, 10, 40, 30);
        }
        QImage image = buffer();
        PixelSet painted = paintedPixels(image);
        ASSERT_FALSE(painted.empty());
        int left = 1000, right = -1, top = 1000, bottom = -1;
        for (const auto& [x, y] : painted) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        EXPECT_EQ(left, 20);
        EXPECT_EQ(right, 60);
        EXPECT_EQ(top, 10);
        EXPECT_EQ(bottom, 40);
        EXPECT_EQ(windowPixel(image, 40, 25) == kRed, filled) << "centre";
        EXPECT_EQ(windowPixel(image, 20, 10), 0xFFFFFF) << "corner";
    }
}

// Counts the painted pixels in each quarter of a 100 by 100 circle at (0, 0).
struct Quarters {
    int upperRight = 0, upperLeft = 0, lowerLeft = 0, lowerRight = 0;
};

Quarters quartersOf(const QImage& image) {
    Quarters q;
    for (const auto& [x, y] : paintedPixels(image)) {
        if (x > 52 && y < 48) q.upperRight++;
        if (x < 48 && y < 48) q.upperLeft++;
        if (x < 48 && y > 52) q.lowerLeft++;
        if (x > 52 && y > 52) q.lowerRight++;
    }
    return q;
}

TEST_F(ShapesTest, ArcAnglesTurnAnticlockwiseFromThreeOClock) {
    window->fillArc(0, 0, 100, 100, 0, 90);
    QImage first = buffer();
    Quarters q = quartersOf(first);
    EXPECT_GT(q.upperRight, 1500);
    EXPECT_EQ(q.upperLeft + q.lowerLeft + q.lowerRight, 0);

    window->clear();
    window->fillArc(0, 0, 100, 100, 90, -90);  // the same quarter, clockwise from twelve
    EXPECT_EQ(paintedPixels(buffer()), paintedPixels(first));

    window->clear();
    window->fillArc(0, 0, 100, 100, 180, 90);
    q = quartersOf(buffer());
    EXPECT_GT(q.lowerLeft, 1500);
    EXPECT_EQ(q.upperRight + q.upperLeft + q.lowerRight, 0);
}

TEST_F(ShapesTest, FullSweepArcDrawsTheWholeOval) {
    window->drawArc(0, 0, 100, 100, 0, 360);
    PixelSet arc = paintedPixels(buffer());
    window->clear();
    window->drawOval(0, 0, 100, 100);
    EXPECT_EQ(arc, paintedPixels(buffer()));
}

Vector<GPoint> points(std::initializer_list<GPoint> list) {
    Vector<GPoint> result;
    for (const GPoint& pt : list)
        result.add(pt);
    return result;
}

TEST_F(ShapesTest, PolygonWithFewerThanTwoPointsDrawsNothing) {
    window->fillPolygon(points({}));
    window->fillPolygon(points({GPoint(10, 10)}));
    window->drawPolygon(points({GPoint(10, 10), GPoint(50, 50)}));  // encloses nothing
    EXPECT_TRUE(paintedPixels(buffer()).empty());
}

TEST_F(ShapesTest, FilledTriangleIsShiftedByTheOffset) {
    Vector<GPoint> triangle = points({GPoint(0, 0), GPoint(10, 0), GPoint(10, 10)});
    window->fillPolygon(triangle, 5, 5);
    QImage image = buffer();
    PixelSet painted = paintedPixels(image);
    for (const auto& [x, y] : painted) {
        EXPECT_GE(x, 5);
        EXPECT_LE(x, 15);
        EXPECT_GE(y, 5);
        EXPECT_LE(y, 15);
        EXPECT_GE(x - 5, y - 5 - 1) << "below the diagonal at " << x << "," << y;
    }
    EXPECT_EQ(windowPixel(image, 13, 7), kRed);
    EXPECT_EQ(windowPixel(image, 7, 13), 0xFFFFFF);

    // The same through the other forms, and with the first point repeated at the end.
    window->clear();
    window->fillPolygon(points({GPoint(5, 5), GPoint(15, 5), GPoint(15, 15), GPoint(5, 5)}));
    EXPECT_EQ(paintedPixels(buffer()), painted);
    window->clear();
    window->fillPolygon(triangle, GPoint(5, 5));
    EXPECT_EQ(paintedPixels(buffer()), painted);
}

TEST_F(ShapesTest, SelfCrossingPolygonFillsByEvenOddRule) {
    // A five-pointed star: the pentagon in the middle is enclosed twice.
    Vector<GPoint> star =
        points({GPoint(50, 0), GPoint(79, 90), GPoint(2, 34), GPoint(98, 34), GPoint(21, 90)});
    window->fillPolygon(star);
    QImage image = buffer();
    EXPECT_EQ(windowPixel(image, 50, 50), 0xFFFFFF) << "centre";
    EXPECT_EQ(windowPixel(image, 50, 15), kRed) << "top point";
    window->clear();
    window->drawPolygon(star);
    image = buffer();
    EXPECT_EQ(windowPixel(image, 50, 50), 0xFFFFFF);
    EXPECT_EQ(windowPixel(image, 50, 15), 0xFFFFFF) << "inside the top point: outline only";
    EXPECT_GT(paintedPixels(image).size(), 300u);
}

TEST_F(ShapesTest, EmptyColourDrawsWhiteAndClosedWindowStillDraws) {
    window->fillRect(0, 0, 30, 30);
    window->setColor("");
    window->fillRect(10, 10, 5, 5);
    QImage image = buffer();
    EXPECT_EQ(windowPixel(image, 12, 12), 0xFFFFFF);
    EXPECT_EQ(windowPixel(image, 5, 5), kRed);

    window->setColor("blue");
    GWindow closed(1.0, 1.0);
    closed.close();
    closed.fillRect(100, 100, 3, 3);
    EXPECT_EQ(errorMessageOf([&] { closed.setColor("red"); }), "Graphics window has been closed");
    EXPECT_EQ(windowPixel(buffer(), 101, 101), 0x0000FF);
}

}  // namespace
