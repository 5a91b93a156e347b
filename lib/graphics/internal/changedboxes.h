// changedboxes: the box of buffer pixels each kind of drawing may set, which
// the drawing notes for the flush before the canvas draws it.
#pragma once

#include <vector>

#include "gbackend.h"

namespace nuvik {

/**
 * A box holding every pixel a line sets: its end pixels, with a pixel more on
 * every side for its pen's square caps, widened by exactly the pen's reach for
 * a `lineWidth` above 1.
 */
GPixelBox lineChange(GPixelPoint from, GPixelPoint to, int lineWidth);

/// The pixel box of a framed rectangle, oval or arc, which the canvas keeps
/// its one-pixel outline to, widened by exactly the pen's reach.
GPixelBox outlineChange(const GPixelBox& box, int lineWidth);

/**
 * The box of a polygon's corners, which holds its spans (a pixel of the region
 * has its top-left corner inside the outline); an outline's widened by the
 * pen's reach. Empty for no points.
 */
GPixelBox polygonChange(const std::vector<GPixelPoint>& points, bool fill, int lineWidth);

}  // namespace nuvik
