// The raster canvas against the Qt canvas at ratio 1: the same calls must set
// the same pixels, shape by shape and over the seeded drawing sequences.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "canvas-qt.h"
#include "rastercanvas.h"

namespace {

using nuvik::GPixelBox;
using nuvik::GPixelPoint;

constexpr int kWidth = 120;
constexpr int kHeight = 90;

// Both canvases, drawn on alike.
struct CanvasPair {
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
    nuvik::QtCanvas qt{&image};
    nuvik::RasterCanvas raster{kWidth, kHeight};

    CanvasPair() {
        qt.erase();
        qt.setPenColor(0);
        raster.setPenColor(0);
    }

    void draw(const std::function<void(nuvik::GCanvas&)>& call) {
        call(qt);
        call(raster);
    }

    // Empty when the two canvases hold the same pixels; else how many differ, and the first.
    std::string difference() const {
        int count = 0;
        std::string first;
        for (int y = 0; y < kHeight; y++) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < kWidth; x++) {
                const int want = static_cast<int>(row[x] & 0xFFFFFF);
                const int got = raster.pixel(x, y);
                if (want == got) continue;
                if (count++ == 0) {
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") Qt " +
                            std::to_string(want) + " raster " + std::to_string(got);
                }
            }
        }
        return count == 0 ? "" : std::to_string(count) + " pixels differ, first " + first;
    }
};

std::string point(GPixelPoint p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// Ends on the canvas, within a pixel of it, or far off it (where Qt cuts the line first).
GPixelPoint randomEnd(std::mt19937& random, bool far) {
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    if (far) return {pick(-(1 << 24), 1 << 24), pick(-(1 << 24), 1 << 24)};
    return {pick(-1, kWidth), pick(-1, kHeight)};
}

void expectSameLines(unsigned seed, bool farStart) {
    std::mt19937 random(seed);
    for (int i = 0; i < 3000; i++) {
        GPixelPoint from = randomEnd(random, farStart);
        GPixelPoint to = randomEnd(random, false);
        CanvasPair pair;
        pair.draw([&](nuvik::GCanvas& canvas) { canvas.drawLine(from, to); });
        std::string difference = pair.difference();
        ASSERT_EQ(difference, "") << "drawLine" << point(from) << ", " << point(to);
    }
}

TEST(RasterCanvasTest, OnePixelLinesTakeQtsPixelsAtEverySlope) {
    expectSameLines(7, false);
}

TEST(RasterCanvasTest, LinesFromFarOffTheCanvasAreCutAsQtCutsThem) {
    expectSameLines(8, true);
}

// Lines with an end a little outside: Qt cuts them in floating point, and
// where the cut lands exactly between two rows (or columns) the raster
// canvas may take the other one. One line in a thousand differs so; each of
// its pixels stays in its column (row), at most one away. A line whose cut
// lies clear of the grid takes Qt's pixels.
TEST(RasterCanvasTest, LinesCutNearTheCanvasDifferFromQtsOnlyAtTies) {
    std::mt19937 random(9);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int i = 0; i < 3000; i++) {
        GPixelPoint from{pick(-150, kWidth + 150), pick(-150, kHeight + 150)};
        GPixelPoint to{pick(-150, kWidth + 150), pick(-150, kHeight + 150)};
        const bool wide = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
        CanvasPair pair;
        pair.draw([&](nuvik::GCanvas& canvas) { canvas.drawLine(from, to); });
        const std::optional<nuvik::GCutLine> cut = nuvik::cutLine(from, to, kWidth, kHeight);
        if (cut && cut->clear) {
            ASSERT_EQ(pair.difference(), "") << "drawLine" << point(from) << ", " << point(to);
            continue;
        }
        for (int major = 0; major < (wide ? kWidth : kHeight); major++) {
            std::vector<int> qt;
            std::vector<int> raster;
            for (int minor = 0; minor < (wide ? kHeight : kWidth); minor++) {
                const int x = wide ? major : minor;
                const int y = wide ? minor : major;
                if ((pair.image.pixel(x, y) & 0xFFFFFF) == 0) qt.push_back(minor);
                if (pair.raster.pixel(x, y) == 0) raster.push_back(minor);
            }
            ASSERT_EQ(qt.size(), raster.size()) << "drawLine" << point(from) << ", " << point(to);
            for (size_t k = 0; k < qt.size(); k++)
                ASSERT_LE(std::abs(qt[k] - raster[k]), 1)
                    << "drawLine" << point(from) << ", " << point(to) << " at " << major;
        }
    }
}

TEST(RasterCanvasTest, ThickOutlinesAndFillsTakeQtsPixels) {
    // Boxes on, across and off the canvas's edges, flat, thin and inside out.
    const GPixelBox boxes[] = {{10, 10, 50, 40},  {-20, 5, 30, 60}, {100, 70, 140, 100},
                               {20, 20, 21, 60},  {5, 30, 110, 32}, {60, 10, 40, 30},
                               {-5, -5, 125, 95}, {30, 30, 33, 33}, {0, 0, 1, 1}};
    const GPixelPoint lines[][2] = {
        {{5, 5}, {100, 70}}, {{-30, 40}, {150, 41}}, {{60, -9}, {61, 99}}, {{10, 80}, {110, 80}}};
    const std::vector<GPixelPoint> star{{60, 5}, {75, 80}, {20, 30}, {100, 30}, {45, 80}};
    for (int width : {1, 2, 3, 6}) {
        for (const GPixelBox& box : boxes) {
            const std::function<void(nuvik::GCanvas&)> calls[] = {
                [&](nuvik::GCanvas& c) { c.frameRect(box); },
                [&](nuvik::GCanvas& c) { c.fillRect(box); },
                [&](nuvik::GCanvas& c) { c.frameOval(box); },
                [&](nuvik::GCanvas& c) { c.fillOval(box); },
                [&](nuvik::GCanvas& c) { c.frameArc(box, 30, -200); },
                [&](nuvik::GCanvas& c) { c.fillArc(box, 200, 100); },
                [&](nuvik::GCanvas& c) { c.frameArc(box, 0, 720); },
            };
            int call = 0;
            for (const auto& draw : calls) {
                CanvasPair pair;
                pair.draw([&](nuvik::GCanvas& c) {
                    c.setLineWidth(width);
                    draw(c);
                });
                EXPECT_EQ(pair.difference(), "")
                    << "shape " << call << " of box " << box.left << ", " << box.top << ", "
                    << box.right << ", " << box.bottom << " at width " << width;
                call++;
            }
        }
        for (const auto& line : lines) {
            CanvasPair pair;
            pair.draw([&](nuvik::GCanvas& c) {
                c.setLineWidth(width);
                c.drawLine(line[0], line[1]);
            });
            EXPECT_EQ(pair.difference(), "")
                << "drawLine" << point(line[0]) << ", " << point(line[1]) << " width " << width;
        }
        for (bool fill : {false, true}) {
            CanvasPair pair;
            pair.draw([&](nuvik::GCanvas& c) {
                c.setLineWidth(width);
                c.paintPolygon(star, fill);
            });
            EXPECT_EQ(pair.difference(), "") << "star, fill " << fill << ", width " << width;
        }
    }
}

}  // namespace
