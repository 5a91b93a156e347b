// gpixelspans: which pixels an oval, an arc's angles and a polygon's area take,
// as runs of pixels row by row, for the back end to fill or clip to.
#pragma once

#include <optional>
#include <vector>

#include "gbackend.h"

namespace nuvik {

/// The pixels of row `y` from column `left` to column `right` - 1.
struct GPixelSpan {
    int y;
    int left;
    int right;

    bool operator==(const GPixelSpan&) const = default;
};

/**
 * The pixels of `box` inside `clip` whose centres lie within the arc's angles (whole degrees
 * in the classic convention of `GCanvas::frameArc`: 0 at twelve o'clock,
 * positive clockwise), sorted by row, then column. Angles are measured against
 * the box, so 45 degrees points at its corner. An arc covers the half-open
 * angle range from its lower to its upper end, whichever way it turns, so arcs
 * that meet share no pixel and leave none out; the centre pixel, which has no
 * direction, counts as lying at three o'clock. `arcAngle` is below 360 in size
 * and not 0.
 */
std::vector<GPixelSpan> wedgeSpans(const GPixelBox& box, int startAngle, int arcAngle,
                                   const GPixelBox& clip);

/**
 * The pixels inside `clip` of the ellipse inscribed in `box`: those whose centres
 * lie inside it, and those that hold a point where it touches its box (the
 * middle row or the two beside the middle, the middle column or two of the top
 * and bottom rows), so the oval touches every side of its box and no pixel beyond. With `frame`,
 * only its pixels that have one of their four neighbours outside it. A box at most two pixels wide
 * or high is all oval. Sorted by row, then column; only the rows and columns of `clip` are looked
 * at.
 */
std::vector<GPixelSpan> ovalSpans(const GPixelBox& box, const GPixelBox& clip, bool frame);

/// The pixels that two lists of spans, each sorted by row, then column, and disjoint, both hold.
std::vector<GPixelSpan> commonSpans(const std::vector<GPixelSpan>& a,
                                    const std::vector<GPixelSpan>& b);

/**
 * The pixels inside `clip` of the region the closed outline through `points`
 * encloses by the even-odd rule: a pixel belongs to it when its top-left corner
 * does, with left edges inside and right edges outside, top edges inside and
 * bottom edges outside. With `frame`, only the region's pixels that have one of
 * their four neighbours outside it. Only the rows and columns of `clip` are
 * looked at, so the cost does not depend on how far the outline reaches.
 */
std::vector<GPixelSpan> polygonSpans(const std::vector<GPixelPoint>& points, const GPixelBox& clip,
                                     bool frame);

/**
 * The pixels of Qt's one-pixel line from `from` to `to` at ratio 1 on a canvas
 * `columns` by `rows`: cut to the canvas and a pixel around it, so pixels may
 * lie a pixel outside it. Sorted by row, then column.
 */
std::vector<GPixelSpan> lineSpans(GPixelPoint from, GPixelPoint to, int columns, int rows);

/// A point in 26.6 fixed point: 64ths of a pixel.
struct GFixedPoint {
    long long x;
    long long y;

    bool operator==(const GFixedPoint&) const = default;
};

/// Qt's one-pixel line at ratio 1 after its cut to the canvas and a pixel around it.
struct GCutLine {
    bool wide;         ///< at least as wide as high: one pixel a column, else one a row
    GFixedPoint from;  ///< the ends after the cut, truncated to 26.6 fixed point
    GFixedPoint to;
    int steps;   ///< which sides the cut moved each end onto, one set of bits an end
    bool clear;  ///< every end the cut moved lies clear of the 26.6 grid
};

/**
 * The line from `from` to `to` as lineSpans cuts it on a canvas `columns` by
 * `rows`; none when it misses the canvas and the pixel around it. Where the
 * cut is clear, no rounding of Qt's can fall the other way, so lineSpans
 * holds Qt's pixels whatever the cut; elsewhere a pixel may lie one away.
 */
std::optional<GCutLine> cutLine(GPixelPoint from, GPixelPoint to, int columns, int rows);

/**
 * The pixels of a cut line, sorted by row, then column: with `keepToCanvas`
 * lineSpans's, else all from one end to the other, wherever they lie, so
 * that the pixels of a line moved by whole pixels are these moved.
 */
std::vector<GPixelSpan> cutLineSpans(const GCutLine& line, int columns, int rows,
                                     bool keepToCanvas);

}  // namespace nuvik
