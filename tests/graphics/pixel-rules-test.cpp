// The portable pixel rules: rounding half up, and the pixel box whose right
// and bottom edges lie one past the rounded size.
#include <cmath>
#include <limits>

#include "gplatform.h"
#include "graphics-test.h"

namespace {

using nuvik::gplatform::pixelBox;
using nuvik::gplatform::Round;

TEST(PixelRulesTest, RoundGoesHalfUp) {
    struct Case {
        double value;
        int rounded;
    };
    for (Case c : {Case{2.5, 3}, Case{2.49, 2}, Case{-0.5, 0}, Case{-1.5, -1}, Case{-1.51, -2},
                   Case{0, 0}, Case{7, 7}, Case{std::nan(""), 0}}) {
        EXPECT_EQ(Round(c.value), c.rounded) << c.value;
    }
    EXPECT_EQ(Round(1e300), Round(1e12)) << "far values are clamped, not undefined";
    EXPECT_EQ(Round(-std::numeric_limits<double>::infinity()), Round(-1e12));
}

TEST(PixelRulesTest, BoxIncludesBothEndRowsAndColumns) {
    nuvik::GPixelBox box = pixelBox(10, 10, 20, 5);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.right, 31);  // exclusive: columns 10 to 30
    EXPECT_EQ(box.bottom, 16);
    box = pixelBox(0.5, 0.49, 2, 2);  // each value rounds on its own
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 4);
    EXPECT_EQ(box.bottom, 3);
    box = pixelBox(10, 10, -5, 3);  // a negative width leaves an empty box
    EXPECT_LE(box.right, box.left);
}

}  // namespace
