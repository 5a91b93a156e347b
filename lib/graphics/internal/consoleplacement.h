// consoleplacement: where the console window goes when the graphics window
// first shows: below it where that fits, else beside it or over its lower
// part, always wholly on the screen's available area.
#pragma once

#include "gbackend.h"  // GPixelBox

namespace nuvik {

/**
 * The console window's frame, in screen pixels (origin at the top left):
 * `wanted` (the place below the graphics window) when it lies wholly inside
 * `available`; otherwise beside the `graphics` window's frame, to its right
 * or left, where there is room for a console of useful width; otherwise over
 * the graphics window's lower part. Narrowed or lowered as needed, the
 * result always lies inside `available`.
 */
GPixelBox placeConsoleWindow(const GPixelBox& available, const GPixelBox& graphics,
                             const GPixelBox& wanted);

}  // namespace nuvik
