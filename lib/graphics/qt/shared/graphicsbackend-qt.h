// graphicsbackend-qt: the graphics back end on Qt, for the shell to set.
#pragma once

#include "graphicsseam.h"

namespace nuvik {

/// The window widget and its images, Qt's fonts and decoders.
GraphicsBackend& qtGraphicsBackend();

}  // namespace nuvik
