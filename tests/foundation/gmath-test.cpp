// gmath-test: constants and angle functions in degrees.
#include "gmath.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(GMath, Constants) {
    EXPECT_EQ(PI, 3.141592653589793);
    EXPECT_EQ(E, 2.718281828459045);
}

TEST(GMath, DegreeConversionsAreExactAtHalfTurn) {
    EXPECT_EQ(toDegrees(PI), 180.0);
    EXPECT_EQ(toRadians(180), PI);
    EXPECT_EQ(toDegrees(0), 0.0);
}

TEST(GMath, VectorAngleRunsAnticlockwiseOnScreen) {
    struct Case {
        double x, y, degrees;
    } cases[] = {
        {0, 0, 0}, {1, 0, 0}, {0, -1, 90}, {0, 1, -90}, {1, -1, 45}, {-1, 0, -180}, {-1, 1, -135},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(vectorAngle(c.x, c.y), c.degrees) << c.x << ", " << c.y;
        EXPECT_DOUBLE_EQ(vectorAngle(GPoint(c.x, c.y)), c.degrees);
    }
    // The negated y component is -0, so the east axis gives negative zero
    // and the west axis -180 rather than 180.
    EXPECT_TRUE(std::signbit(vectorAngle(1, 0)));
    EXPECT_EQ(vectorAngle(-1, 0), -180.0);
}

TEST(GMath, DistanceAndTrigonometry) {
    EXPECT_EQ(vectorDistance(3, 4), 5.0);
    EXPECT_EQ(vectorDistance(GPoint(-3, 4)), 5.0);
    EXPECT_EQ(vectorDistance(0, 0), 0.0);
    EXPECT_NEAR(cosDegrees(60), 0.5, 1e-15);
    EXPECT_EQ(sinDegrees(90), 1.0);
    EXPECT_NEAR(tanDegrees(45), 1.0, 1e-15);
    EXPECT_EQ(sinDegrees(0), 0.0);
}
