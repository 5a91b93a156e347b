// gpenwidth: the thick pen, a square of pixels moved along the one-pixel
// outline: how far it reaches, and the spreading of an outline's pixels by it.
#pragma once

#include <cstdint>
#include <vector>

#include "gbackend.h"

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

/// Device pixels, row by row: 1 where set, 0 elsewhere.
struct GPixelMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;  // width * height

    GPixelMask(int maskWidth, int maskHeight)
        : width(maskWidth),
          height(maskHeight),
          bits(static_cast<std::size_t>(maskWidth) * static_cast<std::size_t>(maskHeight)) {}

    std::uint8_t& at(int x, int y) {
        return bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
    }
};

/**
 * Moves a pen `width` window pixels wide over every set pixel of `mask`,
 * whose window pixels are `step` device pixels wide: the mask becomes the
 * union of its copies shifted by (i * step, j * step) device pixels for every
 * i and j from -before to after of the pen's reach. Pixels shifted past the
 * mask's edges are lost, so the caller leaves room. Costs the same for any width.
 */
void spreadPen(GPixelMask& mask, int width, int step);

}  // namespace nuvik
