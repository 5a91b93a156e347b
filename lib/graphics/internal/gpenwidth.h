// gpenwidth: the thick pen, a square of pixels moved along the one-pixel
// outline: how far it reaches, and the spreading of an outline's pixels by it.
#pragma once

#include <vector>

#include "gbackend.h"
#include "gpixelspans.h"

namespace nuvik {

/// How far a pen of a width in pixels reaches past the one-pixel path it
/// follows: `before` pixels to the left and above, `after` to the right and
/// below, where an even width puts its extra pixel.
struct GPenReach {
    int before;
    int after;
};

/// The reach of a pen `width` pixels wide (at least 1).
GPenReach penReach(int width);

/// `box` grown on each side by the reach of a pen `width` pixels wide.
GPixelBox widenedBox(const GPixelBox& box, int width);

/// The shifts along one axis from `first` to `last` pixels, both included.
struct GShiftRange {
    int first;
    int last;
};

/**
 * The union of `spans` (sorted by row, then column, disjoint) shifted by
 * every (dx, dy) of `columns` and `rows`, as spans sorted the same way. Its
 * cost grows with the number of spans, not with the lengths of the ranges.
 */
std::vector<GPixelSpan> spreadSpans(const std::vector<GPixelSpan>& spans, GShiftRange columns,
                                    GShiftRange rows);

/**
 * The pixels on a canvas `columns` by `rows` of Qt's one-pixel line at ratio
 * 1 from `from` to `to` (see lineSpans) shifted over the pen of `width`, as
 * spans cut to the canvas, in no order and maybe overlapping; but for the
 * copies whose cut lands on the 26.6 grid, where Qt's pixels may lie one
 * away from lineSpans's: their shifts are appended to `unclear`.
 */
std::vector<GPixelSpan> thickLineSpans(GPixelPoint from, GPixelPoint to, int width, int columns,
                                       int rows, std::vector<GPixelPoint>& unclear);

}  // namespace nuvik
