// The thick pen: its reach, its spreading of a mask against shifting the
// mask's copies one by one, and the changed boxes of thick outlines.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "dirtyregion.h"
#include "gpenwidth.h"
#include "trackingcanvas.h"

// The boxes print as the dirty region's test prints them (PrintTo there).
namespace {

using nuvik::GPixelBox;
using nuvik::GPixelMask;
using nuvik::GPixelPoint;

// A pen of width w covers w pixels: the drawn one, `before` to its left or above and `after` to
// its right or below, so the two always add up to w - 1. Odd widths split evenly (7 gives 3 and
// 3), while even ones put the odd pixel after (4 gives 1 and 2).
TEST(PenWidthTest, EvenWidthsPutTheirExtraPixelRightAndBelow) {
    struct Case {
        int width, before, after;
    };
    for (Case c : {Case{1, 0, 0}, Case{2, 0, 1}, Case{3, 1, 1}, Case{4, 1, 2}, Case{7, 3, 3},
                   Case{100, 49, 50}}) {
        EXPECT_EQ(nuvik::penReach(c.width).before, c.before) << c.width;
        EXPECT_EQ(nuvik::penReach(c.width).after, c.after) << c.width;
    }
    // Left and top move out by `before`, right and bottom by `after`: at width 4, 10 - 1 = 9 and
    // 20 - 1 = 19, then 30 + 2 = 32 and 40 + 2 = 42.
    EXPECT_EQ(nuvik::widenedBox({10, 20, 30, 40}, 4), (GPixelBox{9, 19, 32, 42}));
}

// The union of the mask's copies shifted by whole window pixels, one by one.
GPixelMask shiftedCopies(GPixelMask& mask, int width, int step) {
    // Copies go into a second mask because writing them into `mask` would let the scan meet them
    // later and spread them again.
    GPixelMask result(mask.width, mask.height);
    const nuvik::GPenReach reach = nuvik::penReach(width);
    for (int y = 0; y < mask.height; y++) {
        for (int x = 0; x < mask.width; x++) {
            if (mask.at(x, y) == 0) continue;
            // `step` is the number of mask pixels per window pixel. At width 3 and step 2, a set
            // pixel at x = 5 marks 3, 5 and 7, leaving 4 and 6 alone: the copies are shifted, not
            // filled in between.
            for (int j = -reach.before; j <= reach.after; j++) {
                for (int i = -reach.before; i <= reach.after; i++) {
                    int tx = x + i * step, ty = y + j * step;
                    // Copies that fall off the mask are dropped, neither wrapped round nor pushed
                    // back to its edge.
                    if (tx >= 0 && ty >= 0 && tx < mask.width && ty < mask.height)
                        result.at(tx, ty) = 1;
                }
            }
        }
    }
    return result;
}

TEST(PenWidthTest, SpreadingIsTheUnionOfTheShiftedCopies) {
    // The fixed seed lets a failing round be repeated, and the message below gives its number and
    // sizes.
    std::mt19937 random(7);
    for (int round = 0; round < 200; round++) {
        const int step = 1 + static_cast<int>(random() % 3);
        const int width = 1 + static_cast<int>(random() % 9);
        // Masks start at 1x1, so the pen often reaches past them: width 9 at step 3 extends 4 * 3
        // = 12 pixels each way.
        GPixelMask mask(1 + static_cast<int>(random() % 40), 1 + static_cast<int>(random() % 30));
        const unsigned density = 1 + random() % 20;  // from a few dots to most pixels
        for (auto& bit : mask.bits)
            bit = random() % 100 < density ? 1 : 0;
        // Must come before spreadPen, which changes the mask in place.
        GPixelMask expected = shiftedCopies(mask, width, step);
        nuvik::spreadPen(mask, width, step);
        ASSERT_EQ(mask.bits, expected.bits)
            << "round " << round << ": " << mask.width << "x" << mask.height << ", width " << width
            << ", step " << step;
    }
}

// Passes every drawing on to nothing.
class NullCanvas : public nuvik::GCanvas {
  public:
    void setPenColor(int) override {}
    void setLineWidth(int) override {}
    void drawLine(GPixelPoint, GPixelPoint) override {}
    void frameRect(const GPixelBox&) override {}
    void fillRect(const GPixelBox&) override {}
    void frameOval(const GPixelBox&) override {}
    void fillOval(const GPixelBox&) override {}
    void frameArc(const GPixelBox&, int, int) override {}
    void fillArc(const GPixelBox&, int, int) override {}
    void paintPolygon(const std::vector<GPixelPoint>&, bool) override {}
    void erase() override {}
    void setFont(const nuvik::GFontChoice&) override {}
    void drawText(GPixelPoint, const std::string&) override {}
    // The calls with a result have to return something. No case here draws text, so these empty
    // values don't touch the boxes compared.
    GPixelBox textBox(GPixelPoint, const std::string&) override { return {0, 0, 0, 0}; }
    int textWidth(const std::string&) override { return 0; }
    nuvik::GFontInfo fontInfo() override { return {}; }
    void drawImage(const nuvik::GImageData&, GPixelPoint, int, int) override {}
};

// An outline's box grows by exactly the pen's reach; a fill's stays.
TEST(PenWidthTest, ThickOutlinesWidenTheirChangedBoxByThePensReach) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can't capture anything.
        void (*draw)(nuvik::GCanvas&);
        GPixelBox onePixel;  // the box at width 1
        bool outline;
    };
    const Case cases[] = {
        {"line",
         [](nuvik::GCanvas& c) {
             // The ends span columns 40 to 60 and rows 50 to 55, or {40, 50, 61, 56} with
             // exclusive edges. A line's box has one more pixel on every side, giving {39, 49, 62,
             // 57}. Drawing from right to left checks that the ends get sorted.
             c.drawLine({60, 50}, {40, 55});
         },
         {39, 49, 62, 57},
         true},
        {"rectangle",
         [](nuvik::GCanvas& c) {
             c.frameRect({40, 50, 60, 70});
         },
         {40, 50, 60, 70},
         true},
        {"oval",
         [](nuvik::GCanvas& c) {
             c.frameOval({40, 50, 60, 70});
         },
         {40, 50, 60, 70},
         true},
        {"arc",
         [](nuvik::GCanvas& c) {
             // A quarter turn still reports the box of the whole oval.
             c.frameArc({40, 50, 60, 70}, 0, 90);
         },
         {40, 50, 60, 70},
         true},
        {"polygon",
         [](nuvik::GCanvas& c) {
             // Unlike a line's, this box gets no margin and ends at the largest coordinates, 60
             // and 70.
             c.paintPolygon({{40, 60}, {50, 50}, {60, 70}}, false);
         },
         {40, 50, 60, 70},
         true},
        {"filled polygon",
         [](nuvik::GCanvas& c) {
             c.paintPolygon({{40, 60}, {50, 50}, {60, 70}}, true);
         },
         {40, 50, 60, 70},
         false},
        {"filled oval",
         [](nuvik::GCanvas& c) {
             c.fillOval({40, 50, 60, 70});
         },
         {40, 50, 60, 70},
         false},
    };
    NullCanvas inner;
    for (const Case& c : cases) {
        for (int width = 1; width <= 4; width++) {
            nuvik::DirtyRegion region;
            region.resize(200, 200);
            // Empties the region after resizing, so that the take below returns only what the
            // drawing changed.
            region.take();
            nuvik::TrackingCanvas canvas(&inner, &region);
            canvas.setLineWidth(width);
            c.draw(canvas);
            // At width 4 the line's {39, 49, 62, 57} becomes {38, 48, 64, 59}. At width 1 the
            // reach is zero, so outlines and fills alike keep the table's box. The 200 by 200
            // region is large enough that no widened box meets its edge.
            const GPixelBox expected =
                c.outline ? nuvik::widenedBox(c.onePixel, width) : c.onePixel;
            EXPECT_EQ(region.take(), std::vector<GPixelBox>{expected})
                << c.name << ", width " << width;
        }
    }
}

}  // namespace
