// gpenwidth: the thick pen's reach and its spreading of a mask, one axis at a
// time, with a running count so the cost does not grow with the width.
#include "gpenwidth.h"

#include <algorithm>

namespace nuvik {

namespace {

// Along one line of `count` cells `stride` apart: each cell becomes set when
// any cell from `after` steps before it to `before` steps after it, in steps
// of `step` cells, was set.
void spreadLine(std::uint8_t* first, int count, int stride, int step, GPenReach reach,
                std::vector<std::uint8_t>& scratch) {
    scratch.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; i++)
        scratch[static_cast<std::size_t>(i)] = first[static_cast<std::ptrdiff_t>(i) * stride];
    auto in = [&](int residue, int j) {
        return scratch[static_cast<std::size_t>(residue + j * step)];
    };
    for (int residue = 0; residue < std::min(step, count); residue++) {
        const int cells = (count - residue + step - 1) / step;
        // Set cells in the window [j - after, j + before], for j = 0 first.
        int set = 0;
        for (int j = 0; j <= std::min(reach.before, cells - 1); j++)
            set += in(residue, j);
        for (int j = 0; j < cells; j++) {
            first[static_cast<std::ptrdiff_t>(residue + j * step) * stride] = set > 0 ? 1 : 0;
            if (j + reach.before + 1 < cells) set += in(residue, j + reach.before + 1);
            if (j - reach.after >= 0) set -= in(residue, j - reach.after);
        }
    }
}

}  // namespace

GPenReach penReach(int width) {
    return {(width - 1) / 2, width / 2};
}

GPixelBox widenedBox(const GPixelBox& box, int width) {
    const GPenReach reach = penReach(width);
    return {box.left - reach.before, box.top - reach.before, box.right + reach.after,
            box.bottom + reach.after};
}

void spreadPen(GPixelMask& mask, int width, int step) {
    const GPenReach reach = penReach(width);
    if ((reach.before == 0 && reach.after == 0) || mask.width == 0 || mask.height == 0) return;
    std::vector<std::uint8_t> scratch;
    for (int y = 0; y < mask.height; y++)
        spreadLine(&mask.at(0, y), mask.width, 1, step, reach, scratch);
    for (int x = 0; x < mask.width; x++)
        spreadLine(&mask.at(x, 0), mask.height, mask.width, step, reach, scratch);
}

}  // namespace nuvik
