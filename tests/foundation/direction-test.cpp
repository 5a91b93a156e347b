// direction-test: turning, the non-wrapping increment and printing.
#include "direction.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

TEST(Direction, TurnsAndReverses) {
    // Each row gives a heading and its three turns: facing NORTH, left is WEST, right is EAST and
    // back is SOUTH.
    struct Case {
        Direction dir, left, right, back;
    } cases[] = {
        {NORTH, WEST, EAST, SOUTH},
        {EAST, NORTH, SOUTH, WEST},
        {SOUTH, EAST, WEST, NORTH},
        {WEST, SOUTH, NORTH, EAST},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(leftFrom(c.dir), c.left);
        EXPECT_EQ(rightFrom(c.dir), c.right);
        EXPECT_EQ(opposite(c.dir), c.back);
    }
}

TEST(Direction, PostfixIncrementDoesNotWrap) {
    std::string visited;
    // The loop ends only because d++ on WEST gives 4, which is past WEST. Wrapping to NORTH would
    // keep it running for ever.
    for (Direction d = NORTH; d <= WEST; d++)
        visited += directionToString(d) + " ";
    EXPECT_EQ(visited, "NORTH EAST SOUTH WEST ");

    Direction d = WEST;
    EXPECT_EQ(d++, WEST);
    EXPECT_EQ(static_cast<int>(d), 4);
    EXPECT_EQ(directionToString(d), "???");
}

TEST(Direction, PrintsItsName) {
    std::ostringstream out;
    out << SOUTH << "," << NORTH;
    EXPECT_EQ(out.str(), "SOUTH,NORTH");
    // A value below the range must give the same placeholder as one above it.
    EXPECT_EQ(directionToString(static_cast<Direction>(-1)), "???");
}
