// gtypes-test: GPoint, GDimension, GRectangle values.
#include "gtypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
// NaN is unequal to everything, itself included, and every ordering comparison with it is false.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(GTypes, TextForms) {
    EXPECT_EQ(GPoint(1.5, 2).toString(), "(1.5, 2)");
    // Numbers are printed with six significant digits, so 1000000 needs an exponent and, below,
    // 1234567 is rounded to 1.23457E+06.
    EXPECT_EQ(GPoint(1000000, 0.1).toString(), "(1E+06, 0.1)");
    EXPECT_EQ(GDimension(-3, 4.25).toString(), "(-3, 4.25)");
    EXPECT_EQ(GRectangle(0, 0, 3, 4).toString(), "(0, 0, 3, 4)");
    EXPECT_EQ(GRectangle(1e-5, 2, 3, 1234567).toString(), "(1E-05, 2, 3, 1.23457E+06)");
}

TEST(GTypes, DefaultsEqualZeroValues) {
    EXPECT_TRUE(GPoint() == GPoint(0, 0));
    EXPECT_TRUE(GDimension() == GDimension(0, 0));
    EXPECT_TRUE(GRectangle() == GRectangle(0, 0, 0, 0));
    EXPECT_EQ(GPoint().getX(), 0);
    EXPECT_EQ(GRectangle(1, 2, 3, 4).getHeight(), 4);
    EXPECT_EQ(GDimension(5, 6).getWidth(), 5);
}

TEST(GTypes, EqualityComparesEveryField) {
    EXPECT_TRUE(GRectangle(1, 2, 3, 4) != GRectangle(1, 2, 3, 5));
    EXPECT_FALSE(GPoint(1, 2) != GPoint(1, 2));
    // The fields are compared as doubles, not as bits, so a point holding NaN does not equal even
    // a twin of itself.
    EXPECT_FALSE(GPoint(kNaN, 0) == GPoint(kNaN, 0));
    EXPECT_TRUE(GDimension(0, kNaN) != GDimension(0, kNaN));
}

TEST(GTypes, OrderingIsLexicographicInDeclarationOrder) {
    // In the last row NaN is neither less nor greater than 0, which counts as a tie, so y decides:
    // 1 < 2 makes the first point the lesser.
    struct Case {
        GPoint a, b;
        bool less, lessEq, greater, greaterEq;
    } cases[] = {
        {{1, 5}, {2, 0}, true, true, false, false},  // x decides
        {{1, 5}, {1, 6}, true, true, false, false},  // equal x, y decides
        {{1, 5}, {1, 5}, false, true, false, true},    {{3, 0}, {2, 9}, false, false, true, true},
        {{kNaN, 1}, {0, 2}, true, true, false, false},  // NaN moves on to y
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a < c.b, c.less) << c.a.toString() << " " << c.b.toString();
        EXPECT_EQ(c.a <= c.b, c.lessEq) << c.a.toString() << " " << c.b.toString();
        EXPECT_EQ(c.a > c.b, c.greater) << c.a.toString() << " " << c.b.toString();
        EXPECT_EQ(c.a >= c.b, c.greaterEq) << c.a.toString() << " " << c.b.toString();
    }
    EXPECT_TRUE(GDimension(2, 9) < GDimension(3, 0));
    EXPECT_TRUE(GDimension(2, 9) >= GDimension(2, 9));
    EXPECT_TRUE(GRectangle(0, 0, 1, 2) < GRectangle(0, 0, 1, 3));
    // y is compared before width and height, so 1 against 0 settles it whatever the 9s say.
    EXPECT_TRUE(GRectangle(0, 1, 0, 0) > GRectangle(0, 0, 9, 9));
    EXPECT_FALSE(GRectangle(1, 1, 1, 1) < GRectangle(1, 1, 1, 1));
    EXPECT_TRUE(GRectangle(1, 1, 1, 1) <= GRectangle(1, 1, 1, 1));
}

TEST(GTypes, HashCodesXorTheFieldWords) {
    EXPECT_EQ(hashCode(GPoint(0, 0)), 0);
    // Equal coordinates cancel out under XOR, so every point with x equal to y has the hash of the
    // origin.
    EXPECT_EQ(hashCode(GPoint(1, 1)), 0);
    // The high words of 1.0 and 2.0 are 0x3FF00000 and 0x40000000, whose XOR is 0x7FF00000, or
    // 2146435072. XOR ignores order, so (2, 1) gives the same.
    EXPECT_EQ(hashCode(GPoint(1, 2)), 2146435072);
    EXPECT_EQ(hashCode(GPoint(2, 1)), 2146435072);
    EXPECT_EQ(hashCode(GDimension(1, 2)), 2146435072);
    EXPECT_EQ(hashCode(GRectangle(0, 0, 3, 4)), 1572864);
    // One negative field leaves the sign bit set after the XOR. It has to be cleared for the code
    // to stay non-negative.
    EXPECT_GE(hashCode(GPoint(-1.5, 3.25e300)), 0);
    EXPECT_GE(hashCode(GRectangle(-1, -2, 0.1, -0.3)), 0);
}

TEST(GTypes, RectangleContainsItsTopLeftEdgesOnly) {
    // Left and top edges belong to the rectangle, right and bottom ones do not, so rectangles side
    // by side never share a point.
    GRectangle r(0, 0, 10, 10);
    EXPECT_TRUE(r.contains(0, 0));
    EXPECT_TRUE(r.contains(9.999, 5));
    EXPECT_TRUE(r.contains(GPoint(5, 9.5)));
    EXPECT_FALSE(r.contains(10, 5));
    EXPECT_FALSE(r.contains(5, 10));
    EXPECT_FALSE(r.contains(-0.001, 5));
    EXPECT_FALSE(r.contains(kNaN, 5));
    EXPECT_FALSE(r.contains(GPoint(5, kNaN)));
}

TEST(GTypes, RectangleEmptiness) {
    EXPECT_TRUE(GRectangle(0, 0, 0, 5).isEmpty());
    EXPECT_TRUE(GRectangle(0, 0, 5, -1).isEmpty());
    EXPECT_TRUE(GRectangle().isEmpty());
    EXPECT_FALSE(GRectangle(0, 0, 1, 1).isEmpty());
    // A NaN width is not zero or less, as that comparison is false, so the rectangle does not
    // count as empty.
    EXPECT_FALSE(GRectangle(0, 0, kNaN, 1).isEmpty());
}
