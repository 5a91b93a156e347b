// consoleplacement: keeps the console window on the screen's available area,
// out of the graphics window's way where it can.
#include "consoleplacement.h"

#include <algorithm>

namespace nuvik {

namespace {

// Room beside the graphics window must take a console at least this wide
// (or as wide as wanted, if that is less); narrower it would be of no use.
constexpr int kNarrowestBeside = 300;
constexpr int kGap = 8;

int widthOf(const GPixelBox& box) {
    return box.right - box.left;
}

int heightOf(const GPixelBox& box) {
    return box.bottom - box.top;
}

bool lies(const GPixelBox& box, const GPixelBox& area) {
    return box.left >= area.left && box.top >= area.top && box.right <= area.right &&
           box.bottom <= area.bottom;
}

// A box of the given size at left, top, shrunk to the area and moved into it.
GPixelBox fitted(int left, int top, int width, int height, const GPixelBox& area) {
    width = std::min(width, widthOf(area));
    height = std::min(height, heightOf(area));
    left = std::clamp(left, area.left, area.right - width);
    top = std::clamp(top, area.top, area.bottom - height);
    return {left, top, left + width, top + height};
}

}  // namespace

GPixelBox placeConsoleWindow(const GPixelBox& available, const GPixelBox& graphics,
                             const GPixelBox& wanted) {
    // Nothing known about the screen: nothing to keep the console inside.
    if (widthOf(available) <= 0 || heightOf(available) <= 0) return wanted;
    if (lies(wanted, available)) return wanted;
    const int width = widthOf(wanted);
    const int height = heightOf(wanted);
    const int useful = std::min(width, kNarrowestBeside);

    const int roomRight = available.right - (graphics.right + kGap);
    if (roomRight >= useful) {
        return fitted(graphics.right + kGap, graphics.top, std::min(width, roomRight), height,
                      available);
    }
    const int roomLeft = graphics.left - kGap - available.left;
    if (roomLeft >= useful) {
        const int besideWidth = std::min(width, roomLeft);
        return fitted(graphics.left - kGap - besideWidth, graphics.top, besideWidth, height,
                      available);
    }
    // Over the lower part: level with the window's bottom, or the area's if that is higher.
    const int bottom = std::min(graphics.bottom, available.bottom);
    return fitted(wanted.left, bottom - height, width, height, available);
}

}  // namespace nuvik
