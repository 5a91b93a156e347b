// The thick pen: its reach, its spreading of spans against shifting the
// spans' copies one by one, and the changed boxes of thick outlines.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

#include "changedboxes.h"
#include "dirtyregion.h"
#include "gpenwidth.h"

// The boxes print as the dirty region's test prints them (PrintTo there).
namespace {

using nuvik::GPixelBox;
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

// The union of the spans' pixels shifted by every (dx, dy), one by one, as spans.
std::vector<nuvik::GPixelSpan> shiftedCopies(const std::vector<nuvik::GPixelSpan>& spans,
                                             nuvik::GShiftRange columns, nuvik::GShiftRange rows) {
    std::set<std::pair<int, int>> pixels;  // (y, x), so they come out row by row
    for (const nuvik::GPixelSpan& span : spans) {
        for (int x = span.left; x < span.right; x++) {
            for (int dy = rows.first; dy <= rows.last; dy++) {
                for (int dx = columns.first; dx <= columns.last; dx++)
                    pixels.insert({span.y + dy, x + dx});
            }
        }
    }
    std::vector<nuvik::GPixelSpan> result;
    for (auto [y, x] : pixels) {
        if (!result.empty() && result.back().y == y && result.back().right == x) {
            result.back().right++;
        } else {
            result.push_back({y, x, x + 1});
        }
    }
    return result;
}

// Random rows of spans, from a few dots to most pixels, over random ranges,
// lopsided and not taking in 0 included.
TEST(PenWidthTest, SpreadingIsTheUnionOfTheShiftedCopies) {
    std::mt19937 random(7);
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 300; round++) {
        const int width = between(1, 40), height = between(1, 30);
        const int density = between(1, 90);
        std::vector<nuvik::GPixelSpan> spans;
        for (int y = -height / 2; y < height - height / 2; y++) {
            for (int x = -5; x < width; x++) {
                if (between(0, 99) >= density) continue;
                if (!spans.empty() && spans.back().y == y && spans.back().right == x) {
                    spans.back().right++;
                } else {
                    spans.push_back({y, x, x + 1});
                }
            }
        }
        const int firstColumn = between(-6, 2), firstRow = between(-6, 2);
        const nuvik::GShiftRange columns{firstColumn, firstColumn + between(0, 8)};
        const nuvik::GShiftRange rows{firstRow, firstRow + between(0, 8)};
        ASSERT_EQ(nuvik::spreadSpans(spans, columns, rows), shiftedCopies(spans, columns, rows))
            << "round " << round << ": " << width << "x" << height << ", density " << density
            << ", columns " << columns.first << ".." << columns.last << ", rows " << rows.first
            << ".." << rows.last;
    }
}

// One-pixel lines' spans, one run a row, and runs of rows that are almost
// such a line: an end turning back, a row left out, a run not touching the next.
TEST(PenWidthTest, LinesAndNearLinesSpreadAsTheirShiftedCopies) {
    std::mt19937 random(11);
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::vector<std::vector<nuvik::GPixelSpan>> cases = {
        {{0, 0, 3}, {1, 2, 5}, {2, 1, 2}},                 // the left end turns back
        {{0, 0, 3}, {1, 3, 5}, {2, 6, 9}},                 // the last run does not touch
        {{0, 0, 3}, {2, 3, 5}},                            // a row left out
        {{0, 4, 6}, {1, 3, 5}, {2, 2, 7}},                 // the right end turns back
        {{5, 10, 11}, {6, 9, 10}, {7, 9, 10}, {8, 8, 9}},  // a steep line going left
    };
    for (int round = 0; round < 200; round++) {
        const nuvik::GPixelPoint from{between(0, 60), between(0, 60)};
        const nuvik::GPixelPoint to{between(0, 60), between(0, 60)};
        cases.push_back(nuvik::lineSpans(from, to, 64, 64));
    }
    for (std::size_t i = 0; i < cases.size(); i++) {
        const int firstColumn = between(-6, 2), firstRow = between(-6, 2);
        const nuvik::GShiftRange columns{firstColumn, firstColumn + between(0, 8)};
        const nuvik::GShiftRange rows{firstRow, firstRow + between(0, 8)};
        ASSERT_EQ(nuvik::spreadSpans(cases[i], columns, rows),
                  shiftedCopies(cases[i], columns, rows))
            << "case " << i << ", columns " << columns.first << ".." << columns.last << ", rows "
            << rows.first << ".." << rows.last;
    }
}

// An outline's box grows by exactly the pen's reach; a fill's stays.
TEST(PenWidthTest, ThickOutlinesWidenTheirChangedBoxByThePensReach) {
    struct Case {
        const char* name;
        GPixelBox (*changed)(int width);
        GPixelBox onePixel;  // the box at width 1
        bool outline;
    };
    const Case cases[] = {
        {"line",
         [](int width) {
             return nuvik::lineChange({60, 50}, {40, 55}, width);
         },
         {39, 49, 62, 57},
         true},
        {"rectangle, oval or arc",
         [](int width) {
             return nuvik::outlineChange({40, 50, 60, 70}, width);
         },
         {40, 50, 60, 70},
         true},
        {"polygon",
         [](int width) {
             return nuvik::polygonChange({{40, 60}, {50, 50}, {60, 70}}, false, width);
         },
         {40, 50, 60, 70},
         true},
        {"filled polygon",
         [](int width) {
             return nuvik::polygonChange({{40, 60}, {50, 50}, {60, 70}}, true, width);
         },
         {40, 50, 60, 70},
         false},
    };
    for (const Case& c : cases) {
        for (int width = 1; width <= 4; width++) {
            const GPixelBox expected =
                c.outline ? nuvik::widenedBox(c.onePixel, width) : c.onePixel;
            EXPECT_EQ(c.changed(width), expected) << c.name << ", width " << width;
        }
    }
}

}  // namespace
