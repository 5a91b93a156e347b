// dirtyregion: the part of the window the drawing has changed since the last
// flush, as a few boxes, so a flush copies and shows only those.
#pragma once

#include <vector>

#include "gbackend.h"

namespace nuvik {

/**
 * Boxes of changed window pixels inside a window of a given size. Boxes that
 * overlap are merged; past a handful of boxes, or once the boxes cover most of
 * the window, the region becomes the whole window, which is then cheaper to copy.
 */
class DirtyRegion {
  public:
    /// Sets the window's size; the region becomes the whole window.
    void resize(int width, int height);

    /// Adds `box`, clipped to the window; empty boxes add nothing.
    void add(GPixelBox box);

    /// Makes the region the whole window.
    void addWhole();

    bool isWhole() const { return whole; }

    /// The changed boxes, disjoint; one box of the whole window when `isWhole`.
    const std::vector<GPixelBox>& changedBoxes() const { return boxes; }

    /// Hands the boxes over and leaves the region empty.
    std::vector<GPixelBox> take();

  private:
    void mergeOverlapping(GPixelBox box);
    long long area(const GPixelBox& box) const;

    int width = 0;
    int height = 0;
    bool whole = false;
    std::vector<GPixelBox> boxes;
};

}  // namespace nuvik
