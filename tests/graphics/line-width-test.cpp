// Thick lines in the offscreen buffer: the pen's square centred on the
// one-pixel outline, with square ends, for every outlined shape, compared
// device pixel by device pixel with the one-pixel outline's shifted copies.
#include <QImage>

#include <cctype>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "gwindow.h"
#include "pixels.h"

namespace {

// Each shape is drawn two ways in the same window and the images are compared: once with a wide
// pen, and once as many one-pixel copies, one for each whole-pixel offset the pen covers. Both
// helpers take the same draw callback, clear the window and set the pen width themselves, so they
// can be called in either order. A table of pixels worked out by hand checks simple shapes without
// relying on the one-pixel drawing. Named outlines then run as a parameterised test, a seeded loop
// adds random ones, and the last test compares fills and text at two widths.
constexpr int kWidth = 200;
constexpr int kHeight = 150;

class LineWidthTest : public GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        window = new GWindow(kWidth, kHeight);  // one window per process: never freed
        // The helpers never set a colour, so both images of a comparison are drawn in this one.
        window->setColor("red");
    }

    // The buffer after `draw` at pen width `width`, offset by (dx, dy), on a white window.
    QImage drawnAt(const std::function<void(GWindow&, double, double)>& draw, int width,
                   double dx = 0, double dy = 0) {
        window->clear();
        window->setLineWidth(width);
        draw(*window, dx, dy);
        return buffer();
    }

    // The union of the one-pixel drawing shifted over the pen's square: the
    // reach is (width - 1) / 2 to the left and above, width / 2 to the right and below.
    QImage shiftedCopies(const std::function<void(GWindow&, double, double)>& draw, int width) {
        // Cleared once, before the loops and not inside them: the copies must pile up in the
        // buffer to form the union.
        window->clear();
        window->setLineWidth(1);
        // The minus applies before the division, which truncates toward zero, so even widths lean
        // right and down. Width 4 gives -3 / 2 = -1 up to 2, four offsets; width 2 gives 0 and 1;
        // width 1 gives 0 alone, a single unshifted copy.
        for (int dy = -(width - 1) / 2; dy <= width / 2; dy++) {
            for (int dx = -(width - 1) / 2; dx <= width / 2; dx++)
                draw(*window, dx, dy);
        }
        return buffer();
    }

    GWindow* window = nullptr;
};

// A polygon takes no separate position, so the offset has to go into every vertex; the order is
// kept, as it decides the edges.
Vector<GPoint> pointsAt(std::initializer_list<GPoint> list, double dx, double dy) {
    Vector<GPoint> result;
    for (const GPoint& pt : list)
        result.add(GPoint(pt.getX() + dx, pt.getY() + dy));
    return result;
}

PixelSet without(PixelSet all, const PixelSet& hole) {
    for (const auto& pixel : hole)
        all.erase(pixel);
    return all;
}

// Straight edges, worked out by hand: a horizontal line and a rectangle's
// outline, with the extra pixel of even widths to the right and below.
TEST_F(LineWidthTest, StraightLinesGrowAboutTheirPathWithSquareEnds) {
    struct Case {
        int width;
        PixelSet line;  // drawLine(5, 5, 10, 5)
        PixelSet rect;  // drawRect(20, 20, 20, 5): columns 20 to 40, rows 20 to 25
    };
    // Both corners of a pixelBlock are included. For the rectangle at width 4 the pen reaches 1
    // left and up, 2 right and down: the left edge at column 20 covers 19 to 22, the right edge at
    // 40 covers 39 to 42, the top covers rows 19 to 22 and the bottom 24 to 27. That leaves a hole
    // of columns 23 to 38 in row 23 alone.
    const Case cases[] = {
        {1, pixelBlock(5, 5, 10, 5),
         without(pixelBlock(20, 20, 40, 25), pixelBlock(21, 21, 39, 24))},
        {2, pixelBlock(5, 5, 11, 6),
         without(pixelBlock(20, 20, 41, 26), pixelBlock(22, 22, 39, 24))},
        {3, pixelBlock(4, 4, 11, 6),
         without(pixelBlock(19, 19, 41, 26), pixelBlock(22, 22, 38, 23))},
        {4, pixelBlock(4, 4, 12, 7),
         without(pixelBlock(19, 19, 42, 27), pixelBlock(23, 23, 38, 23))},
    };
    for (const Case& c : cases) {
        window->clear();
        window->setLineWidth(c.width);
        window->drawLine(5, 5, 10, 5);
        window->drawRect(20, 20, 20, 5);
        PixelSet painted = paintedPixels(buffer());
        // The line ends by column 12 and the rectangle starts at 19 or later, so the two never
        // touch and one comparison can check both.
        PixelSet expected = c.line;
        expected.insert(c.rect.begin(), c.rect.end());
        EXPECT_EQ(painted, expected) << "width " << c.width;
    }
}

// The callback must add dx and dy to every position but not to sizes or angles, or the shifted
// copies would be different shapes.
struct Outline {
    const char* name;
    std::function<void(GWindow&, double, double)> draw;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Outline;
// without it a parameter would be printed as raw bytes.
void PrintTo(const Outline& outline, std::ostream* out) {
    *out << outline.name;
}

const Outline kOutlines[] = {
    {"slanted line",
     [](GWindow& w, double dx, double dy) { w.drawLine(20 + dx, 20 + dy, 90 + dx, 61 + dy); }},
    {"steep line",
     [](GWindow& w, double dx, double dy) { w.drawLine(150 + dx, 10 + dy, 137 + dx, 90 + dy); }},
    {"vertical line",
     [](GWindow& w, double dx, double dy) { w.drawLine(40 + dx, 100 + dy, 40 + dx, 140 + dy); }},
    {"one-pixel line",
     [](GWindow& w, double dx, double dy) { w.drawLine(60 + dx, 60 + dy, 60 + dx, 60 + dy); }},
    {"rectangle", [](GWindow& w, double dx, double dy) { w.drawRect(30 + dx, 40 + dy, 50, 30); }},
    {"flat rectangle",
     [](GWindow& w, double dx, double dy) { w.drawRect(100 + dx, 20 + dy, 40, 1); }},
    {"oval", [](GWindow& w, double dx, double dy) { w.drawOval(40 + dx, 30 + dy, 70, 45); }},
    {"small oval", [](GWindow& w, double dx, double dy) { w.drawOval(150 + dx, 100 + dy, 5, 7); }},
    {"arc", [](GWindow& w, double dx, double dy) { w.drawArc(50 + dx, 20 + dy, 80, 80, 30, 200); }},
    {"clockwise arc",
     [](GWindow& w, double dx, double dy) { w.drawArc(20 + dx, 30 + dy, 90, 60, 90, -135); }},
    {"full-turn arc",
     [](GWindow& w, double dx, double dy) { w.drawArc(100 + dx, 60 + dy, 40, 40, 0, 360); }},
    {"polygon",
     [](GWindow& w, double dx, double dy) {
         w.drawPolygon(pointsAt({GPoint(10, 10), GPoint(120, 30), GPoint(60, 110)}, dx, dy));
     }},
    {"self-crossing polygon",
     [](GWindow& w, double dx, double dy) {
         w.drawPolygon(pointsAt(
             {GPoint(100, 20), GPoint(180, 120), GPoint(180, 20), GPoint(100, 120)}, dx, dy));
     }},
    {"across the top left corner",
     [](GWindow& w, double dx, double dy) { w.drawOval(-30 + dx, -20 + dy, 60, 50); }},
    {"across the bottom right corner",
     [](GWindow& w, double dx, double dy) {
         w.drawRect(180 + dx, 140 + dy, 40, 40);
         // Both ends lie outside the 200 by 150 window, yet the line crosses its corner: it enters
         // at the bottom near x = 165 and leaves at the right near y = 127.
         w.drawLine(150 + dx, 160 + dy, 210 + dx, 120 + dy);
     }},
    {"just outside the window",
     [](GWindow& w, double dx, double dy) {
         // Column -2 comes into view only at width 4, whose reach of 2 to the right paints column
         // 0. The rectangle's left edge at 201 reaches back to 200 at most, one past the last
         // column, so it must stay unseen.
         w.drawLine(-2 + dx, 10 + dy, -2 + dx, 60 + dy);
         w.drawRect(kWidth + 1 + dx, 20 + dy, 10, 10);
     }},
};

class EveryOutline : public LineWidthTest, public testing::WithParamInterface<Outline> {};

// Width 1 is the one-pixel outline itself; wider pens are its copies
// shifted over the pen's square, at every device pixel.
TEST_P(EveryOutline, ThickOutlineIsTheOnePixelOutlineShiftedOverThePen) {
    const Outline& outline = GetParam();
    const QImage onePixel = drawnAt(outline.draw, 1);
    for (int width = 1; width <= 4; width++) {
        const QImage expected = shiftedCopies(outline.draw, width);
        // With a single copy at offset zero, this checks the reference helper itself before wider
        // pens are judged by it.
        if (width == 1) {
            ASSERT_EQ(differingPixels(expected, onePixel).pixels, 0);
        }
        const PixelDifference difference = differingPixels(drawnAt(outline.draw, width), expected);
        EXPECT_EQ(difference.pixels, 0) << outline.name << ", width " << width << ", device pixels "
                                        << difference.box.x() << "," << difference.box.y() << " "
                                        << difference.box.width() << "x" << difference.box.height();
    }
}

INSTANTIATE_TEST_SUITE_P(LineWidth, EveryOutline, testing::ValuesIn(kOutlines),
                         [](const testing::TestParamInfo<Outline>& param) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must be unique: "one-pixel line" becomes "onepixelline", so
                             // two outlines may not differ in spaces or punctuation alone.
                             std::string name;
                             for (const char* c = param.param.name; *c != '\0'; c++) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

// Random outlines of random widths, fractional and off-window coordinates included.
TEST_F(LineWidthTest, RandomThickOutlinesAreTheirShiftedCopies) {
    // The fixed seed lets a failing case be run again.
    std::mt19937 random(2026);
    auto between = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    for (int i = 0; i < 40; i++) {
        const int kind = static_cast<int>(random() % 5);
        // Every value is drawn whatever the kind, in separate declarations whose order is fixed;
        // as arguments of one call their order would be unspecified. Moving or adding a draw
        // changes the cases that follow.
        const double x = between(-40, kWidth + 10), y = between(-40, kHeight + 10);
        // Slightly negative sizes are included; for these too, the thick drawing must match its
        // copies.
        const double w = between(-5, 120), h = between(-5, 90);
        const double start = between(-360, 360), sweep = between(-400, 400);
        const double x1 = between(-40, kWidth + 40), y1 = between(-40, kHeight + 40);
        const int width = 1 + static_cast<int>(random() % 7);
        // Captured by value, so every copy repeats the same shape; whole-pixel offsets leave the
        // fractions of the coordinates as they were.
        auto draw = [=](GWindow& win, double dx, double dy) {
            switch (kind) {
                case 0:
                    win.drawLine(x + dx, y + dy, x1 + dx, y1 + dy);
                    break;
                case 1:
                    win.drawRect(x + dx, y + dy, w, h);
                    break;
                case 2:
                    win.drawOval(x + dx, y + dy, w, h);
                    break;
                case 3:
                    win.drawArc(x + dx, y + dy, w, h, start, sweep);
                    break;
                default:
                    win.drawPolygon(
                        pointsAt({GPoint(x, y), GPoint(x1, y1), GPoint(x + w, y1 - h)}, dx, dy));
            }
        };
        EXPECT_EQ(differingPixels(drawnAt(draw, width), shiftedCopies(draw, width)).pixels, 0)
            << "case " << i << ": kind " << kind << ", width " << width << " at " << x << "," << y
            << " size " << w << "x" << h << " to " << x1 << "," << y1;
    }
}

// The same outline again, moved by whole and half periods of device pixels
// and partly out of the window, is still its shifted copies at each place.
TEST_F(LineWidthTest, AnOutlineDrawnAgainElsewhereIsItsShiftedCopiesThere) {
    const Outline shapes[] = {
        {"oval", [](GWindow& w, double dx, double dy) { w.drawOval(dx, dy, 50, 35); }},
        {"arc", [](GWindow& w, double dx, double dy) { w.drawArc(dx, dy, 60, 40, 100, 230); }},
        {"line", [](GWindow& w, double dx, double dy) { w.drawLine(dx, dy, dx + 45, dy + 28); }},
    };
    const GPoint places[] = {GPoint(40, 30),  GPoint(42, 30),   GPoint(43, 31),
                             GPoint(-12, 60), GPoint(170, 130), GPoint(40, 30)};
    for (const Outline& shape : shapes) {
        for (int width : {3, 6, 12}) {
            for (const GPoint& place : places) {
                auto draw = [&](GWindow& w, double dx, double dy) {
                    shape.draw(w, place.getX() + dx, place.getY() + dy);
                };
                EXPECT_EQ(differingPixels(drawnAt(draw, width), shiftedCopies(draw, width)).pixels,
                          0)
                    << shape.name << ", width " << width << " at " << place.getX() << ","
                    << place.getY();
            }
        }
    }
}

// Wide pens on slanted lines the window cuts, at every edge and across it,
// at slopes whose cuts land on the 26.6 grid (2/3, 1/2) and slopes that do not.
TEST_F(LineWidthTest, WideLinesTheWindowCutsAreTheirShiftedCopies) {
    struct Line {
        double x0, y0, x1, y1;
    };
    const Line lines[] = {
        {-20, 40, 40, 80}, {-30, 100, 30, 70},  {170, 20, 230, 60}, {150, 140, 210, 110},
        {60, -15, 90, 45}, {120, -40, 100, 60}, {30, 120, 50, 170}, {-40, -10, 240, 170},
        {-25, 60, 75, 67}, {95, -30, 108, 180}, {210, 75, -10, 40}, {-17, 5, 36, 26},
    };
    for (const Line& line : lines) {
        for (int width : {9, 26}) {
            auto draw = [&](GWindow& w, double dx, double dy) {
                w.drawLine(line.x0 + dx, line.y0 + dy, line.x1 + dx, line.y1 + dy);
            };
            EXPECT_EQ(differingPixels(drawnAt(draw, width), shiftedCopies(draw, width)).pixels, 0)
                << "line " << line.x0 << "," << line.y0 << " to " << line.x1 << "," << line.y1
                << ", width " << width;
        }
    }
}

// The pen widens outlines only: fills and text keep their pixels.
TEST_F(LineWidthTest, FillsAndTextIgnoreThePenWidth) {
    // The offsets are ignored because only drawnAt calls this, at its default of zero.
    auto fills = [](GWindow& w, double, double) {
        w.fillRect(10, 10, 30, 20);
        w.fillOval(50, 10, 30, 20);
        w.fillArc(90, 10, 40, 40, 0, 135);
        w.fillPolygon(pointsAt({GPoint(10, 60), GPoint(60, 70), GPoint(20, 110)}, 0, 0));
        w.drawString("Thick", 100, 100);
    };
    EXPECT_EQ(differingPixels(drawnAt(fills, 5), drawnAt(fills, 1)).pixels, 0);
}

}  // namespace
