// changedboxes: the boxes each drawing on the buffer changes.
#include "changedboxes.h"

#include <algorithm>

#include "gpenwidth.h"

namespace nuvik {

namespace {

// A slanted line's square caps reach past its end pixels by less than a pixel,
// at ratios above 1.
constexpr int kPenReach = 1;

}  // namespace

GPixelBox lineChange(GPixelPoint from, GPixelPoint to, int lineWidth) {
    // Both end pixels included: the far corner is one past the larger end.
    return outlineChange(
        {std::min(from.x, to.x) - kPenReach, std::min(from.y, to.y) - kPenReach,
         std::max(from.x, to.x) + 1 + kPenReach, std::max(from.y, to.y) + 1 + kPenReach},
        lineWidth);
}

// The pen's square reaches past the one-pixel outline's box on every side.
GPixelBox outlineChange(const GPixelBox& box, int lineWidth) {
    return widenedBox(box, lineWidth);
}

GPixelBox polygonChange(const std::vector<GPixelPoint>& points, bool fill, int lineWidth) {
    if (points.empty()) return {0, 0, 0, 0};
    GPixelBox bounds{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const GPixelPoint& pt : points) {
        bounds = {std::min(bounds.left, pt.x), std::min(bounds.top, pt.y),
                  std::max(bounds.right, pt.x), std::max(bounds.bottom, pt.y)};
    }
    return fill ? bounds : outlineChange(bounds, lineWidth);
}

}  // namespace nuvik
