// graphicsbackend-web: the graphics back end in the browser, for the shell to set.
#pragma once

#include "graphicsseam.h"

namespace nuvik {

/// Raster canvases in the program's memory, shown on the page's canvas.
GraphicsBackend& webGraphicsBackend();

}  // namespace nuvik
