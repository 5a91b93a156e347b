// The pixels of ovals, wedges and polygons as spans: ovals keep to their box and
// touch its sides, arcs that meet share no pixel and leave none out, and
// polygons are looked at only inside the clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "gpixelspans.h"

namespace {

using nuvik::commonSpans;
using nuvik::GPixelBox;
using nuvik::GPixelPoint;
using nuvik::GPixelSpan;
using nuvik::ovalSpans;
using nuvik::polygonSpans;
using nuvik::wedgeSpans;

constexpr GPixelBox kClip{-1000, -1000, 1000, 1000};

// How often each pixel occurs in the spans of all the arcs.
using Coverage = std::map<std::pair<int, int>, int>;

void addCoverage(Coverage& coverage, const std::vector<GPixelSpan>& spans) {
    for (const GPixelSpan& span : spans) {
        for (int x = span.left; x < span.right; x++)
            coverage[{x, span.y}]++;
    }
}

TEST(PixelSpansTest, OvalsKeepToTheirBoxTouchEverySideAndMirrorAboutItsMiddle) {
    // Round, flat (which Qt's own ellipses once spilt far past), one row or column, tiny.
    for (GPixelBox box :
         {GPixelBox{0, 0, 33, 33}, GPixelBox{100, 100, 301, 104}, GPixelBox{100, 100, 261, 128},
          GPixelBox{-5, 7, 12, 30}, GPixelBox{3, 3, 4, 40}, GPixelBox{0, 0, 3, 3},
          GPixelBox{10, 10, 14, 12}}) {
        SCOPED_TRACE(testing::Message()
                     << box.left << "," << box.top << " to " << box.right << "," << box.bottom);
        Coverage filled;
        addCoverage(filled, ovalSpans(box, kClip, false));
        Coverage framed;
        addCoverage(framed, ovalSpans(box, kClip, true));
        int left = 1 << 20, right = -(1 << 20), top = 1 << 20, bottom = -(1 << 20);
        for (const auto& [pixel, count] : filled) {
            auto [x, y] = pixel;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
            EXPECT_EQ(count, 1);
            EXPECT_TRUE(filled.count({box.left + box.right - 1 - x, y})) << "mirror of " << x;
            bool inner = filled.count({x - 1, y}) && filled.count({x + 1, y}) &&
                         filled.count({x, y - 1}) && filled.count({x, y + 1});
            EXPECT_EQ(framed.count(pixel) == 1, !inner) << x << "," << y;
        }
        EXPECT_EQ((GPixelBox{left, top, right, bottom}), box);
        for (const auto& entry : framed)
            EXPECT_TRUE(filled.count(entry.first)) << "the frame is the oval's";
    }
}

TEST(PixelSpansTest, OvalsFarLargerThanTheClipAreLookedAtOnlyInsideIt) {
    GPixelBox clip{0, 0, 50, 40};
    std::vector<GPixelSpan> spans = ovalSpans({-16000000, -30, 16000000, 70}, clip, false);
    ASSERT_EQ(spans.size(), 40u);
    for (const GPixelSpan& span : spans) {
        EXPECT_EQ(span.left, 0);
        EXPECT_EQ(span.right, 50);
    }
    EXPECT_TRUE(ovalSpans({0, 0, 10, 10}, {20, 20, 30, 30}, true).empty());
}

TEST(PixelSpansTest, CommonSpansAreThePixelsBothHold) {
    std::vector<GPixelSpan> a{{0, 0, 10}, {0, 20, 30}, {1, 5, 6}, {3, 0, 100}};
    std::vector<GPixelSpan> b{{0, 5, 25}, {1, 0, 5}, {2, 0, 9}, {3, 10, 11}, {3, 50, 60}};
    EXPECT_EQ(commonSpans(a, b),
              (std::vector<GPixelSpan>{{0, 5, 10}, {0, 20, 25}, {3, 10, 11}, {3, 50, 60}}));
}

// Arcs in the classic convention (0 at twelve o'clock, clockwise) that together make a full turn.
struct Arc {
    int start;
    int sweep;
};

TEST(PixelSpansTest, ArcsMakingAFullTurnCoverEveryPixelOfTheBoxOnce) {
    const std::vector<std::vector<Arc>> turns = {
        {{90, -90}, {0, -90}, {-90, -90}, {180, -90}},  // the four quarters, anticlockwise
        {{0, 90}, {90, 90}, {180, 90}, {270, 90}},      // the same, clockwise
        {{90, -37}, {53, -163}, {250, -160}},           // angles off the axes and diagonals
        {{45, 180}, {45, -180}},                        // halves through the corners
        {{-405, 1}, {-404, 359}},                       // a start beyond a full turn
    };
    for (GPixelBox box : {GPixelBox{0, 0, 101, 101}, GPixelBox{10, 10, 30, 30},
                          GPixelBox{5, 5, 25, 25}, GPixelBox{3, 4, 44, 22}, GPixelBox{7, 7, 8, 33},
                          GPixelBox{7, 7, 40, 8}, GPixelBox{0, 0, 1, 1}, GPixelBox{0, 0, 2, 2}}) {
        for (const std::vector<Arc>& turn : turns) {
            Coverage coverage;
            for (Arc arc : turn)
                addCoverage(coverage, wedgeSpans(box, arc.start, arc.sweep, kClip));
            SCOPED_TRACE(testing::Message()
                         << "box " << box.left << "," << box.top << " to " << box.right << ","
                         << box.bottom << ", first arc " << turn[0].start << "/" << turn[0].sweep);
            int area = (box.right - box.left) * (box.bottom - box.top);
            EXPECT_EQ(static_cast<int>(coverage.size()), area) << "every pixel of the box";
            for (const auto& [pixel, times] : coverage)
                EXPECT_EQ(times, 1) << "pixel " << pixel.first << "," << pixel.second;
        }
    }
}

TEST(PixelSpansTest, QuarterIsTheRightColumnsAboveTheCentre) {
    // The box's centre lies on the centre of pixel (50, 50), which counts as three o'clock.
    std::vector<GPixelSpan> quarter = wedgeSpans({0, 0, 101, 101}, 90, -90, kClip);
    ASSERT_EQ(quarter.size(), 51u);
    for (int y = 0; y < 50; y++)
        EXPECT_EQ(quarter[y], (GPixelSpan{y, 51, 101}));
    EXPECT_EQ(quarter[50], (GPixelSpan{50, 50, 101}));
    EXPECT_EQ(wedgeSpans({0, 0, 101, 101}, 0, 90, kClip), quarter) << "the other way round";
    EXPECT_EQ(wedgeSpans({0, 0, 101, 101}, 90, -90, {60, 10, 70, 12}),
              (std::vector<GPixelSpan>{{10, 60, 70}, {11, 60, 70}}))
        << "clipped";
}

TEST(PixelSpansTest, PolygonIsLookedAtOnlyInsideTheClip) {
    std::vector<GPixelPoint> square{
        {-50000, -50000}, {50000, -50000}, {50000, 50000}, {-50000, 50000}};
    GPixelBox clip{0, 0, 5, 3};
    std::vector<GPixelSpan> whole{{0, 0, 5}, {1, 0, 5}, {2, 0, 5}};
    EXPECT_EQ(polygonSpans(square, clip, false), whole);
    EXPECT_TRUE(polygonSpans(square, clip, true).empty()) << "its frame lies outside";

    std::vector<GPixelPoint> corner{{2, 1}, {50000, 1}, {50000, 50000}, {2, 50000}};
    EXPECT_EQ(polygonSpans(corner, clip, true), (std::vector<GPixelSpan>{{1, 2, 5}, {2, 2, 3}}))
        << "the frame's two inner sides";
    EXPECT_TRUE(polygonSpans({{1, 1}, {4, 2}}, clip, false).empty())
        << "two points enclose nothing";
}

}  // namespace
