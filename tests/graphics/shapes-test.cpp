// Shapes in the offscreen buffer: the pixel-box rule, rounding, lines, ovals,
// arcs and polygons, read back pixel by pixel.
#include <QImage>
#include <QPolygon>
#include <QRegion>

#include <ostream>
#include <random>
#include <utility>
#include <vector>

#include "pixels.h"
#include "gwindow.h"

namespace {

// The plain RGB value that windowPixel gives for the pen colour "red", with no alpha bits, so it
// can be compared directly.
constexpr int kRed = 0xFF0000;

// Gives each test a cleared 200 by 150 window and a red pen. Expected sets further down rely on
// that size: regionPixels clips to it, and a fully covered window is pixelBlock(0, 0, 199, 149).
class ShapesTest : public GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        window = new GWindow(200, 150);  // one window per process: never freed
        window->clear();
        // The pen colour survives clear(): tests that clear again between drawings still expect
        // red.
        window->setColor("red");
    }
    GWindow* window = nullptr;
};

// The buffer is stored at device resolution, so a 200-wide window has 400 image columns at a ratio
// of 2. This is why some tests compare window pixels and others, through devicePixels, the raw
// image.
TEST_F(ShapesTest, BufferHasTheScreensPixelRatio) {
    QImage image = buffer();
    qreal ratio = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                      ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                      : 1.0;
    EXPECT_EQ(image.devicePixelRatio(), ratio);
    EXPECT_EQ(image.width(), 200 * ratio);
}

// Builds the expected outline by subtraction: the block of 21 by 6 pixels less its inner 19 by 4
// leaves 126 - 76 = 50 border pixels, one pixel thick.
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
    // The set comparison settles the shape but not the colour; the two opposite corners below
    // check the colour.
    EXPECT_EQ(paintedPixels(image), pixelBlock(10, 10, 30, 15));  // 21 x 6 pixels
    EXPECT_EQ(windowPixel(image, 10, 10), kRed);
    EXPECT_EQ(windowPixel(image, 30, 15), kRed);
}

TEST_F(ShapesTest, CoordinatesRoundHalfUpEachOnItsOwn) {
    // x = 0.5 rounds up to 1 while y = 0.49 rounds down to 0. A size of 2 then covers three pixels
    // each way: columns 1 to 3 and rows 0 to 2.
    window->fillRect(0.5, 0.49, 2, 2);
    EXPECT_EQ(paintedPixels(buffer()), pixelBlock(1, 0, 3, 2));
}

TEST_F(ShapesTest, LineIncludesBothEndPixels) {
    struct Case {
        double x0, y0, x1, y1;
    };
    // A single point, a horizontal line, a vertical one drawn upwards, a slope flatter than 45
    // degrees (30 across, 21 down) and a steeper one running left (30 across, 50 down). Both ends
    // must be painted whatever the direction.
    for (Case c : {Case{5, 5, 5, 5}, Case{3, 7, 12, 7}, Case{40, 30, 40, 10}, Case{20, 20, 50, 41},
                   Case{90, 10, 60, 60}}) {
        window->clear();
        window->drawLine(c.x0, c.y0, c.x1, c.y1);
        QImage image = buffer();
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1);
        EXPECT_EQ(windowPixel(image, int(c.x0), int(c.y0)), kRed);
        EXPECT_EQ(windowPixel(image, int(c.x1), int(c.y1)), kRed);
        PixelSet painted = paintedPixels(image);
        // No pixel may lie outside the box between the end points, so a line that overshoots an
        // end or is thickened sideways fails here. The min and max are needed because some cases
        // run left or up.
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
        // The starting values lie beyond the 200 by 150 window on the wrong side, so the first
        // pixel replaces all four. The set is known not to be empty at this point.
        int left = 1000, right = -1, top = 1000, bottom = -1;
        for (const auto& [x, y] : painted) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        // The extremes must equal the box exactly: 20 + 40 = 60 and 10 + 30 = 40, so an oval spans
        // width plus one columns just as a rectangle does.
        EXPECT_EQ(left, 20);
        EXPECT_EQ(right, 60);
        EXPECT_EQ(top, 10);
        EXPECT_EQ(bottom, 40);
        // One check serves both passes: the centre, (20 + 40 / 2, 10 + 30 / 2), must be red when
        // filled and must not be red when only outlined.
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
        // Columns and rows 48 to 52 count for no quarter. Pixels on the wedge's straight edges and
        // at the centre therefore cannot upset the checks that the other quarters hold nothing.
        if (x > 52 && y < 48) q.upperRight++;
        if (x < 48 && y < 48) q.upperLeft++;
        if (x < 48 && y > 52) q.lowerLeft++;
        if (x > 52 && y > 52) q.lowerRight++;
    }
    return q;
}

TEST_F(ShapesTest, ArcAnglesTurnAnticlockwiseFromThreeOClock) {
    window->fillArc(0, 0, 100, 100, 0, 90);
    // This image is read again after the window has been cleared and redrawn, so the comparison
    // counts on buffer() returning a snapshot that later drawing leaves alone.
    QImage first = buffer();
    Quarters q = quartersOf(first);
    // A quarter of a circle of radius 50 has about 1,963 pixels, of which roughly 1,700 remain
    // once the uncounted middle bands are taken off. 1500 leaves room for differences at the rim.
    EXPECT_GT(q.upperRight, 1500);
    EXPECT_EQ(q.upperLeft + q.lowerLeft + q.lowerRight, 0);

    window->clear();
    window->fillArc(0, 0, 100, 100, 90, -90);  // the same quarter, clockwise from twelve
    EXPECT_EQ(paintedPixels(buffer()), paintedPixels(first));

    window->clear();
    // Starts at nine o'clock and turns 90 degrees anticlockwise to six o'clock, which is the lower
    // left quarter.
    window->fillArc(0, 0, 100, 100, 180, 90);
    q = quartersOf(buffer());
    EXPECT_GT(q.lowerLeft, 1500);
    EXPECT_EQ(q.upperRight + q.upperLeft + q.lowerRight, 0);
}

// A full sweep must close on itself without a gap, an extra pixel or a radius to the centre, hence
// the comparison with drawOval instead of a count.
TEST_F(ShapesTest, FullSweepArcDrawsTheWholeOval) {
    window->drawArc(0, 0, 100, 100, 0, 360);
    PixelSet arc = paintedPixels(buffer());
    window->clear();
    window->drawOval(0, 0, 100, 100);
    EXPECT_EQ(arc, paintedPixels(buffer()));
}

// Every device pixel that is not white: ovals are drawn at device resolution.
PixelSet devicePixels(const QImage& image) {
    PixelSet painted;
    for (int y = 0; y < image.height(); y++) {
        for (int x = 0; x < image.width(); x++) {
            // The mask drops the alpha byte of the QRgb value; without it an opaque white pixel,
            // 0xFFFFFFFF, would count as painted.
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) painted.insert({x, y});
        }
    }
    return painted;
}

struct Box {
    double x, y, width, height;
};

// Lets a Box be streamed into testing::Message, so that a failure among the many box, turn and
// style combinations names its box.
std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << box.x << "," << box.y << " size " << box.width << " by " << box.height;
}

// Even and odd sizes, flat and tall shapes, and boxes of width or height 0 and 1, where the oval
// shrinks to a pixel or two across. The centre falls differently on the pixel grid in each kind,
// which is where neighbouring arcs could gap or overlap.
const Box kOvalBoxes[] = {{0, 0, 100, 100}, {10, 10, 20, 20}, {5, 5, 19, 19},  {3, 4, 40, 17},
                          {30, 60, 9, 50},  {50, 20, 0, 30},  {20, 50, 30, 0}, {7, 7, 1, 25},
                          {0, 0, 1, 1},     {120, 10, 60, 80}};

// Cuts an oval into arcs in several ways and checks two things: the union of the parts equals the
// whole oval, and the sizes of the parts add up to the size of the union. Together they say that
// each oval pixel belongs to exactly one arc.
TEST_F(ShapesTest, ArcsThatMeetMakeUpTheirOvalExactly) {
    struct Turn {
        std::vector<std::pair<double, double>> arcs;  // start, sweep
    };
    // Each turn adds up to a full circle: quarters anticlockwise, the same quarters clockwise,
    // uneven parts that meet at 37, 200 and 360 (37 + 163 + 160 = 360), and two halves from a
    // negative start.
    const Turn turns[] = {
        {{{0, 90}, {90, 90}, {180, 90}, {270, 90}}},
        {{{90, -90}, {180, -90}, {270, -90}, {360, -90}}},
        {{{0, 37}, {37, 163}, {200, 160}}},
        {{{-45, 180}, {135, 180}}},
    };
    for (const Box& box : kOvalBoxes) {
        SCOPED_TRACE(testing::Message() << box);
        window->clear();
        window->fillOval(box.x, box.y, box.width, box.height);
        PixelSet filled = devicePixels(buffer());
        window->clear();
        window->drawOval(box.x, box.y, box.width, box.height);
        PixelSet outline = devicePixels(buffer());
        for (const Turn& turn : turns) {
            SCOPED_TRACE(testing::Message() << "first arc " << turn.arcs[0].first);
            for (bool fill : {true, false}) {
                PixelSet together;
                size_t pixels = 0;
                for (auto [start, sweep] : turn.arcs) {
                    // Clearing before each arc keeps its pixels apart from those of the arc
                    // before; otherwise a part would include its predecessors and the sum below
                    // would be too large.
                    window->clear();
                    if (fill) {
                        window->fillArc(box.x, box.y, box.width, box.height, start, sweep);
                    } else {
                        window->drawArc(box.x, box.y, box.width, box.height, start, sweep);
                    }
                    PixelSet part = devicePixels(buffer());
                    pixels += part.size();
                    together.insert(part.begin(), part.end());
                }
                EXPECT_EQ(together, fill ? filled : outline) << (fill ? "wedges" : "arcs");
                // If two neighbouring wedges shared three pixels, the sum would exceed the union
                // by three, although the union alone would still match the oval.
                EXPECT_EQ(pixels, together.size()) << "no pixel twice";
            }
        }
    }
}

TEST_F(ShapesTest, ArcAnglesCountModuloAFullTurnAndSweepsBeyondItDrawTheOval) {
    struct Case {
        double start, sweep;
        double sameStart, sameSweep;  // a sweep of 360 for the whole oval
    };
    // The starts reduce by whole turns: 450 - 360 = 90 and -90 + 360 = 270. A negative sweep is
    // the same wedge read from its other end: 0 over -90 is 270 over 90. Fractions round to whole
    // degrees, 30.4 to 30 and 89.6 to 90. The last three sweep a full turn or more, so their start
    // no longer matters.
    for (Case c : {Case{450, 90, 90, 90}, Case{-90, 90, 270, 90}, Case{0, -90, 270, 90},
                   Case{-720, -45, 315, 45}, Case{30.4, 89.6, 30, 90}, Case{10, 450, 0, 360},
                   Case{200, -360, 0, 360}, Case{0, -1000, 0, 360}}) {
        SCOPED_TRACE(testing::Message() << c.start << " over " << c.sweep);
        window->clear();
        window->fillArc(10, 10, 60, 40, c.start, c.sweep);
        PixelSet wedge = devicePixels(buffer());
        window->clear();
        window->fillArc(10, 10, 60, 40, c.sameStart, c.sameSweep);
        EXPECT_EQ(wedge, devicePixels(buffer()));
    }
    // Both calls draw into the same cleared buffer, so the one emptiness check covers the wedge
    // and the arc.
    window->clear();
    window->fillArc(10, 10, 60, 40, 30, 0.4);  // rounds to no sweep at all
    window->drawArc(10, 10, 60, 40, 30, 0);
    EXPECT_TRUE(paintedPixels(buffer()).empty());
}

TEST_F(ShapesTest, QuarterWedgeIsTheFilledOvalsUpperRightQuarter) {
    window->fillOval(0, 0, 100, 100);
    // The centre lies on pixel (50, 50), which counts as three o'clock, as does its row's right
    // half.
    PixelSet quarter;
    for (const auto& [x, y] : paintedPixels(buffer())) {
        // Row 50 to the right of the centre belongs to this wedge, but column 50 above the centre
        // does not: those pixels go to another wedge of the turn. Sharing them would break the
        // rule that no pixel is drawn twice.
        if ((x > 50 && y <= 50) || (x == 50 && y == 50)) quarter.insert({x, y});
    }
    window->clear();
    window->fillArc(0, 0, 100, 100, 0, 90);
    PixelSet wedge = paintedPixels(buffer());
    EXPECT_EQ(wedge, quarter);
    EXPECT_TRUE(wedge.count({100, 50})) << "the oval's rightmost column";

    // Drawing goes on unclipped after a wedge: a slanted line, a filled box.
    window->drawLine(0, 149, 199, 110);
    window->fillRect(150, 0, 9, 9);
    QImage image = buffer();
    // The line's ends and the box lie outside the arc's columns and rows 0 to 100, so a clip left
    // over from the wedge would leave these pixels white.
    EXPECT_EQ(windowPixel(image, 0, 149), kRed);
    EXPECT_EQ(windowPixel(image, 199, 110), kRed);
    EXPECT_EQ(windowPixel(image, 155, 5), kRed);
}

// Lets a test write its corners inline; an empty list gives an empty Vector, which the test after
// this needs.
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
    // The three calls share one buffer, so a pixel from any of them fails the check. Even
    // drawPolygon leaves no segment between two points.
    EXPECT_TRUE(paintedPixels(buffer()).empty());
}

TEST_F(ShapesTest, FilledTriangleIsShiftedByTheOffset) {
    Vector<GPoint> triangle = points({GPoint(0, 0), GPoint(10, 0), GPoint(10, 10)});
    // The offset moves the corners to (5, 5), (15, 5) and (15, 15): the right angle is at the
    // upper right, and the long side runs down the diagonal where x equals y.
    window->fillPolygon(triangle, 5, 5);
    QImage image = buffer();
    PixelSet painted = paintedPixels(image);
    for (const auto& [x, y] : painted) {
        EXPECT_GE(x, 5);
        EXPECT_LE(x, 15);
        EXPECT_GE(y, 5);
        EXPECT_LE(y, 15);
        // Allows one pixel of slack on the diagonal: at row 10 column 9 passes (4 >= 4) and column
        // 8 fails (3 >= 4).
        EXPECT_GE(x - 5, y - 5 - 1) << "below the diagonal at " << x << "," << y;
    }
    // One probe on each side of the diagonal, both inside the triangle's bounding box, so a filled
    // box would fail the second.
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

// The window pixels of a polygon as a QRegion of its outline takes them (even-odd,
// the frame being the pixels with a neighbour outside): how polygons small
// enough for it have always been drawn.
PixelSet regionPixels(const std::vector<QPoint>& outline, bool frame) {
    QRegion region(QPolygon(QList<QPoint>(outline.begin(), outline.end())), Qt::OddEvenFill);
    if (frame) {
        // A pixel survives the intersection when it and its left, right, upper and lower
        // neighbours are all in the region; subtracting those leaves the frame. For a 5 by 5 block
        // the inner 3 by 3 goes and 16 pixels remain. Diagonal neighbours do not count.
        region -= region & region.translated(1, 0) & region.translated(-1, 0) &
                  region.translated(0, 1) & region.translated(0, -1);
    }
    PixelSet pixels;
    // The clip to the window has to come after the frame is taken. Clipping first would make the
    // window's own edges look like polygon borders. QRect's right() and bottom() name the last
    // pixel inside, which matches pixelBlock's inclusive corners.
    for (const QRect& rect : region& QRect(0, 0, 200, 150)) {
        for (const auto& pixel : pixelBlock(rect.left(), rect.top(), rect.right(), rect.bottom()))
            pixels.insert(pixel);
    }
    return pixels;
}

// Draws the outline through the window and reads it back for comparison with regionPixels. It
// clears first, so each call stands alone and whatever the window held is lost.
PixelSet polygonPixels(GWindow& window, const std::vector<QPoint>& outline, bool frame) {
    Vector<GPoint> corners;
    for (const QPoint& pt : outline)
        corners.add(GPoint(pt.x(), pt.y()));
    window.clear();
    if (frame) {
        window.drawPolygon(corners);
    } else {
        window.fillPolygon(corners);
    }
    return paintedPixels(buffer());
}

TEST_F(ShapesTest, PolygonsTakeThePixelsTheirRegionAlwaysTook) {
    // The fixed seed repeats the same polygons on each run with a given toolchain. The standard
    // does not fix how uniform_int_distribution maps its numbers, so another library may produce
    // different ones.
    std::mt19937 random(15);
    // The ranges reach some 30 pixels past the window on each side, so many polygons are partly
    // cut off and clipping is tested too.
    std::uniform_int_distribution<int> x(-30, 230);
    std::uniform_int_distribution<int> y(-30, 180);
    for (int i = 0; i < 40; i++) {
        // Cycles through 3 to 8 corners; random corners in random order often cross, which brings
        // in the even-odd rule.
        std::vector<QPoint> outline(3 + i % 6);
        for (QPoint& pt : outline)
            pt = QPoint(x(random), y(random));
        for (bool frame : {false, true}) {
            SCOPED_TRACE(testing::Message() << "polygon " << i << (frame ? " framed" : " filled"));
            EXPECT_EQ(polygonPixels(*window, outline, frame), regionPixels(outline, frame));
        }
    }
}

TEST_F(ShapesTest, PolygonReachingFarOutsideDrawsItsPartInside) {
    // A tip inside the window on two lines of slope 1, once with corners 50,000
    // pixels away, once small enough for the region.
    std::vector<QPoint> far{{100, 75}, {-49900, 50075}, {50100, 50075}};
    // The sides fall 200 pixels for 200 across. At the last row, 149, they are 74 pixels from the
    // tip, at columns 26 and 174, so they leave through the bottom and the base at row 275 is out
    // of sight, as with the far polygon.
    std::vector<QPoint> near{{100, 75}, {-100, 275}, {300, 275}};
    // Corners 60,000 pixels away all round the window.
    std::vector<QPoint> around{{-60000, -60000}, {60000, -60000}, {0, 60000}};
    for (bool frame : {false, true}) {
        SCOPED_TRACE(frame ? "framed" : "filled");
        PixelSet tip = polygonPixels(*window, far, frame);
        EXPECT_FALSE(tip.empty());
        EXPECT_EQ(tip, regionPixels(near, frame));
        // The window lies wholly inside this triangle: filled it covers all 200 by 150 pixels,
        // framed it shows nothing because each edge is outside.
        EXPECT_EQ(polygonPixels(*window, around, frame),
                  frame ? PixelSet() : pixelBlock(0, 0, 199, 149));
    }
}

TEST_F(ShapesTest, HugePolygonMatchesOneThatFitsInsideTheWindow) {
    // Two edges on the lines y = 10 + x / 4 and y = 140 - x / 4: a trapezoid that
    // ends at columns 0 and 196, and a polygon running 40,000 pixels along them.
    std::vector<QPoint> fits{{0, 10}, {196, 59}, {196, 91}, {0, 140}};
    // The corners lie on the same two lines: 10 - 40000 / 4 = -9990 and 140 + 40000 / 4 = 10140.
    // The lines cross at x = 260, y = 75, beyond the window's right edge, so the crossing itself
    // is not seen.
    std::vector<QPoint> huge{{-40000, -9990}, {40000, 10010}, {40000, -9860}, {-40000, 10140}};
    // The small trapezoid has upright sides at columns 0 and 196 which the huge polygon lacks, so
    // only the columns between them can be compared.
    auto inner = [](const PixelSet& pixels) {
        PixelSet kept;
        for (const auto& [x, y] : pixels) {
            if (x >= 2 && x <= 194) kept.insert({x, y});  // away from the trapezoid's ends
        }
        return kept;
    };
    for (bool frame : {false, true}) {
        SCOPED_TRACE(frame ? "framed" : "filled");
        PixelSet small = inner(polygonPixels(*window, fits, frame));
        EXPECT_FALSE(small.empty());
        EXPECT_EQ(inner(polygonPixels(*window, huge, frame)), small);
    }
}

TEST_F(ShapesTest, SelfCrossingPolygonFillsByEvenOddRule) {
    // A five-pointed star: the pentagon in the middle is enclosed twice.
    Vector<GPoint> star =
        points({GPoint(50, 0), GPoint(79, 90), GPoint(2, 34), GPoint(98, 34), GPoint(21, 90)});
    window->fillPolygon(star);
    QImage image = buffer();
    // Under a rule that fills whatever is enclosed at least once, the centre would be red;
    // enclosed twice, it counts as outside here.
    EXPECT_EQ(windowPixel(image, 50, 50), 0xFFFFFF) << "centre";
    EXPECT_EQ(windowPixel(image, 50, 15), kRed) << "top point";
    window->clear();
    window->drawPolygon(star);
    image = buffer();
    EXPECT_EQ(windowPixel(image, 50, 50), 0xFFFFFF);
    EXPECT_EQ(windowPixel(image, 50, 15), 0xFFFFFF) << "inside the top point: outline only";
    // The five edges span 90, 77, 96, 77 and 90 pixels along their longer axes, 430 in all; 300
    // leaves room for pixels that edges share.
    EXPECT_GT(paintedPixels(image).size(), 300u);
}

TEST_F(ShapesTest, EmptyColourDrawsWhiteAndClosedWindowStillDraws) {
    // A red ground is needed because white drawn on the cleared window could not be told from
    // nothing drawn.
    window->fillRect(0, 0, 30, 30);
    window->setColor("");
    window->fillRect(10, 10, 5, 5);
    QImage image = buffer();
    EXPECT_EQ(windowPixel(image, 12, 12), 0xFFFFFF);
    EXPECT_EQ(windowPixel(image, 5, 5), kRed);

    window->setColor("blue");
    // A second handle draws into the same buffer as the first: its rectangle at (100, 100) shows
    // up there despite the size of 1 by 1 asked for here.
    GWindow closed(1.0, 1.0);
    closed.close();
    closed.fillRect(100, 100, 3, 3);
    EXPECT_EQ(errorMessageOf([&] { closed.setColor("red"); }), "Graphics window has been closed");
    // Blue was set through the open handle before the other was closed, and the refused setColor
    // has not turned the shared pen red.
    EXPECT_EQ(windowPixel(buffer(), 101, 101), 0x0000FF);
}

}  // namespace
