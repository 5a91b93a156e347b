// The dirty region: clipping, merging of overlapping boxes, and the fall back
// to the whole window when boxes grow many or large.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "dirtyregion.h"

namespace nuvik {

// GoogleTest finds this by argument-dependent lookup, so it must stand in the namespace of
// GPixelBox. In the unnamed namespace below it would not be used for vectors of boxes.
void PrintTo(const GPixelBox& box, std::ostream* out) {
    *out << "{" << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom << "}";
}

}  // namespace nuvik

namespace {

using nuvik::DirtyRegion;
using nuvik::GPixelBox;

// resize() marks the whole window as changed; take() empties the region again. Without it, the
// boxes a test adds would be swallowed by the whole-window state.
DirtyRegion emptyRegion(int width, int height) {
    DirtyRegion region;
    region.resize(width, height);
    region.take();
    return region;
}

// take() both returns the boxes and resets the region, so the checks after it must find nothing
// left.
TEST(DirtyRegionTest, NewSizeMakesTheWholeWindowChanged) {
    DirtyRegion region;
    region.resize(100, 80);
    EXPECT_TRUE(region.isWhole());
    EXPECT_EQ(region.take(), (std::vector<GPixelBox>{{0, 0, 100, 80}}));
    EXPECT_TRUE(region.changedBoxes().empty());
    EXPECT_FALSE(region.isWhole());
}

TEST(DirtyRegionTest, BoxesAreClippedMergedOrKeptApart) {
    struct Case {
        const char* name;
        std::vector<GPixelBox> added;
        std::vector<GPixelBox> expected;
    };
    // Right and bottom edges are exclusive: a box ending at 0 lies outside, and boxes that share
    // only the edge x = 10 do not overlap. Clipping cuts the bottom 95 to the window's height, 80.
    const Case cases[] = {
        {"empty and inverted boxes add nothing", {{5, 5, 5, 9}, {9, 9, 4, 4}}, {}},
        {"outside the window", {{-20, -20, 0, 0}, {100, 0, 120, 10}}, {}},
        {"clipped to the window", {{-5, 70, 10, 95}}, {{0, 70, 10, 80}}},
        {"apart", {{0, 0, 10, 10}, {20, 0, 30, 10}}, {{0, 0, 10, 10}, {20, 0, 30, 10}}},
        {"touching edges stay apart",
         {{0, 0, 10, 10}, {10, 0, 20, 10}},
         {{0, 0, 10, 10}, {10, 0, 20, 10}}},
        {"overlapping merge", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
        // The merged box meets a third one it did not meet before.
        {"merges chain", {{0, 0, 4, 4}, {20, 20, 24, 24}, {2, 2, 22, 22}}, {{0, 0, 24, 24}}},
    };
    for (const Case& c : cases) {
        DirtyRegion region = emptyRegion(100, 80);
        for (const GPixelBox& box : c.added)
            region.add(box);
        EXPECT_EQ(region.changedBoxes(), c.expected) << c.name;
        EXPECT_FALSE(region.isWhole()) << c.name;
    }
}

TEST(DirtyRegionTest, ManyOrLargeBoxesBecomeTheWholeWindow) {
    DirtyRegion many = emptyRegion(200, 100);
    // The 40 boxes are 2 wide and start 5 apart, the last at 195, so none merge or get clipped.
    // Together they cover 160 of 20000 pixels, so their number alone must cause the fall back.
    for (int i = 0; i < 40; i++)
        many.add({i * 5, 0, i * 5 + 2, 2});
    EXPECT_TRUE(many.isWhole());
    EXPECT_EQ(many.changedBoxes(), (std::vector<GPixelBox>{{0, 0, 200, 100}}));

    DirtyRegion large = emptyRegion(200, 100);
    // This is 10000 of 20000 pixels, exactly half, which is still allowed. The next box adds 100
    // pixels and tips the region over.
    large.add({0, 0, 100, 100});
    EXPECT_FALSE(large.isWhole()) << "half the window";
    large.add({150, 0, 160, 10});
    EXPECT_TRUE(large.isWhole());
    large.add({5, 5, 6, 6});
    EXPECT_EQ(large.changedBoxes().size(), 1u) << "the whole window takes no more boxes";
}

}  // namespace
